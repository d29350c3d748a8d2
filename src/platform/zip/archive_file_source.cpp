#include "platform/zip/archive_file_source.h"

#include "platform/io/file_error.h"
#include "platform/io/file_error.h"
#include "platform/io/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

class ArchiveFileSource {
public:
    explicit ArchiveFileSource(fs::path archive) : archive_(std::move(archive)) { zip_error_init(&error_); }
    ~ArchiveFileSource()
    {
        rollback();
        zip_error_fini(&error_);
    }
    ArchiveFileSource(const ArchiveFileSource&) = delete;
    ArchiveFileSource& operator=(const ArchiveFileSource&) = delete;

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<ArchiveFileSource*>(self);
        if (command == ZIP_SOURCE_FREE) {
            // libzip is done with the source: it goes with this owner.
            const std::unique_ptr<ArchiveFileSource> owned(source);
            return 0;
        }
        // Nothing may leave through libzip's C frames.
        try {
            return source->answer(data, length, command);
        } catch (const io::FileError& error) {
            return source->fail(failureOf(command), error.systemError());
        } catch (...) {
            return source->fail(failureOf(command), errno);
        }
    }

private:
    static int failureOf(zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN: return ZIP_ER_OPEN;
        case ZIP_SOURCE_BEGIN_WRITE: return ZIP_ER_TMPOPEN;
        case ZIP_SOURCE_WRITE: return ZIP_ER_WRITE;
        case ZIP_SOURCE_COMMIT_WRITE: return ZIP_ER_RENAME;
        default: return ZIP_ER_READ;
        }
    }

    zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            reading_ = io::FileHandle::open(archive_);
            readSize_ = reading_->size();
            readAt_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::size_t got = reading_->readAt(readAt_, data, static_cast<std::size_t>(length));
            readAt_ += got;
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
            reading_.reset();
            return 0;
        case ZIP_SOURCE_SEEK:
            return seek(readAt_, readSize_, data, length);
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(readAt_);
        case ZIP_SOURCE_STAT:
            return stat(data);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // an empty file is no archive
        case ZIP_SOURCE_BEGIN_WRITE:
            scratch_ = io::siblingTempPath(archive_);
            writing_ = io::FileHandle::createScratch(scratch_);
            writeAt_ = writeEnd_ = 0;
            return 0;
        case ZIP_SOURCE_WRITE:
            writing_->writeAt(writeAt_, data, static_cast<std::size_t>(length));
            writeAt_ += length;
            writeEnd_ = std::max(writeEnd_, writeAt_);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE:
            return seek(writeAt_, writeEnd_, data, length);
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(writeAt_);
        case ZIP_SOURCE_COMMIT_WRITE:
            writing_->sync();
            io::renameFile(scratch_, archive_);
            writing_.reset();
            scratch_.clear();
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            rollback();
            return 0;
        case ZIP_SOURCE_REMOVE: {
            std::error_code error;
            if (!fs::remove(archive_, error) && error)
                return fail(ZIP_ER_REMOVE, error.value());
            return 0;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_BEGIN_WRITE,
                ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t stat(void* data)
    {
        struct stat st {};
        if (::stat(archive_.c_str(), &st) != 0)
            return fail(ZIP_ER_READ, errno); // ENOENT: libzip then makes a new archive
        auto* zipStat = static_cast<zip_stat_t*>(data);
        zip_stat_init(zipStat);
        zipStat->size = static_cast<zip_uint64_t>(st.st_size);
        zipStat->mtime = st.st_mtime;
        zipStat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    zip_int64_t seek(std::uint64_t& at, std::uint64_t size, void* data, zip_uint64_t length)
    {
        const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, length, &error_);
        if (to < 0)
            return -1;
        at = static_cast<std::uint64_t>(to);
        return 0;
    }

    void rollback()
    {
        if (!writing_)
            return;
        writing_.reset();
        std::error_code ignored;
        fs::remove(scratch_, ignored);
        scratch_.clear();
    }

    zip_int64_t fail(int code, int system)
    {
        zip_error_set(&error_, code, system);
        return -1;
    }

    const fs::path archive_;
    zip_error_t error_{};
    std::optional<io::FileHandle> reading_;
    std::uint64_t readAt_ = 0;
    std::uint64_t readSize_ = 0;
    std::optional<io::FileHandle> writing_;
    fs::path scratch_;
    std::uint64_t writeAt_ = 0;
    std::uint64_t writeEnd_ = 0;
};

// The file name libzip's own writer gives a temporary: the archive's, a dot
// and six letters or digits.
std::optional<std::string> libzipTemporaryOf(const std::string& name)
{
    constexpr std::size_t kRandom = 6;
    if (name.size() < kRandom + 2 || name[name.size() - kRandom - 1] != '.')
        return std::nullopt;
    if (!std::all_of(name.end() - kRandom, name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }))
        return std::nullopt;
    return name.substr(0, name.size() - kRandom - 1);
}

} // namespace

zip_source_t* archiveFileSource(const fs::path& archive, zip_error_t* error)
{
    auto source = std::make_unique<ArchiveFileSource>(archive);
    zip_source_t* made = zip_source_function_create(&ArchiveFileSource::call, source.get(), error);
    if (made)
        source.release(); // libzip owns it now and frees it through ZIP_SOURCE_FREE
    return made;
}

void removeLeftovers(const fs::path& folder, const std::function<bool(const QString& archive)>& ours)
{
    io::removeUnheldFiles(folder, [&](const std::string& name) {
        for (const std::optional<std::string>& archive : {io::scratchOf(name), libzipTemporaryOf(name)})
            if (archive && ours(QString::fromStdString(*archive)))
                return true;
        return false;
    });
}

} // namespace vz::zip
