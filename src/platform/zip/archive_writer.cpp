#include "platform/zip/archive_files.h"

#include "platform/os/paths.h"
#include "platform/zip/deflated_files.h"
#include "platform/zip/member_names.h"
#include "platform/zip/zip_handle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

// One listed file's member, handed to libzip already deflated (DeflatedFiles),
// so that libzip stores the bytes as they come. The progress hears of the
// file when libzip starts its member: the meter follows the archive as it
// is written, while the files after it are being deflated.
struct FileSource {
    DeflatedFiles* deflated = nullptr;
    std::size_t file = 0; // in `deflated`
    fs::path path;
    std::uint64_t size = 0;
    QString listed;
    int position = 0;
    const FileProgress* progress = nullptr;
    DeflatedBlock block;
    std::size_t blockRead = 0; // bytes of `block` handed out
    std::size_t blocksTaken = 0;
    std::uint32_t crc = 0;
    zip_error_t error{};

    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<FileSource*>(self)->answer(data, length, command);
    }

    bool finished() const { return blocksTaken == deflated->blockCount(file) && blockRead == block.bytes.size(); }

    zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            if (*progress)
                (*progress)(listed, position);
            return 0;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = size;
            stat->mtime = static_cast<time_t>(
                QFileInfo(QString::fromStdString(path.string())).lastModified().toSecsSinceEpoch());
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
            if (finished()) {
                stat->crc = crc;
                stat->valid |= ZIP_STAT_CRC;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            // What libzip's own deflate at level 9 reports: "maximum compression".
            auto* attributes = static_cast<zip_file_attributes_t*>(data);
            attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->version_needed = 20;
            attributes->general_purpose_bit_flags = 1 << 1;
            attributes->general_purpose_bit_mask = 0x0006;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t read(char* data, zip_uint64_t length)
    {
        while (blockRead == block.bytes.size()) {
            if (blocksTaken == deflated->blockCount(file))
                return 0;
            block = deflated->next(file);
            ++blocksTaken;
            blockRead = 0;
            if (!block.whole)
                return fail(ZIP_ER_READ);
            crc = static_cast<std::uint32_t>(crc32_combine(crc, block.crc, static_cast<z_off_t>(block.length)));
        }
        const std::size_t count = std::min<std::size_t>(length, block.bytes.size() - blockRead);
        std::memcpy(data, block.bytes.data() + blockRead, count);
        blockRead += count;
        return static_cast<zip_int64_t>(count);
    }

    zip_int64_t fail(int code)
    {
        zip_error_set(&error, code, 0);
        return -1;
    }
};

QString lowerAbsolute(const fs::path& path)
{
    return QString::fromStdString(fs::absolute(path).lexically_normal().string()).toLower();
}

bool readable(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly);
}

// Members stored under `name` in either spelling of separators or case go,
// so that the new copy is the only one.
void removeStored(zip_t* archive, const QString& name)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (stored && normalName(QString::fromUtf8(stored)).compare(name, Qt::CaseInsensitive) == 0)
            zip_delete(archive, static_cast<zip_uint64_t>(i));
    }
}

bool addOne(zip_t* archive, FileSource& source)
{
    const QString name = storedName(source.listed);
    removeStored(archive, name);
    zip_source_t* zipSource = zip_source_function(archive, &FileSource::call, &source);
    if (!zipSource)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), zipSource, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(zipSource);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
}

} // namespace

fs::path archiveFileName(const fs::path& archive)
{
    if (archive.has_extension())
        return archive;
    fs::path named = archive;
    named += ".zip";
    return named;
}

bool addFiles(const fs::path& archive, const QStringList& files, const fs::path& folder,
              const FileProgress& progress, ArchiveFailure* failure)
{
    const fs::path archiveFile = archiveFileName(archive);
    const fs::path archiveFolder = fs::absolute(archiveFile).parent_path();
    const auto failed = [&](ArchiveFailure::Why why, int error = 0) {
        if (failure) {
            std::error_code ignored;
            *failure = {fs::is_directory(archiveFolder, ignored) ? why : ArchiveFailure::Why::NoFolder, archiveFolder,
                        error};
        }
        return false;
    };
    if (files.isEmpty())
        return failed(ArchiveFailure::Why::NothingListed);
    // The sources and what they serve outlive the archive's close or discard,
    // when libzip reads and frees them.
    std::unique_ptr<DeflatedFiles> deflated;
    std::vector<std::unique_ptr<FileSource>> sources;
    ZipHandle zip(archiveFile, ZIP_CREATE);
    if (!zip)
        return failed(ArchiveFailure::Why::Unreadable);
    const QString archiveText = lowerAbsolute(archiveFile);
    std::vector<DeflatedFiles::File> listed;
    for (int i = 0; i < files.size(); ++i) {
        const fs::path path = os::resolve(QString::fromStdString(folder.string()) + u'/' + files[i]);
        const QString pathText = lowerAbsolute(path);
        std::error_code error;
        if (!fs::is_regular_file(path, error) || pathText.contains(archiveText) || archiveText.contains(pathText)
            || !readable(path))
            continue;
        const std::uintmax_t size = fs::file_size(path, error);
        if (error)
            continue;
        auto source = std::make_unique<FileSource>();
        source->path = path;
        source->size = size;
        source->listed = files[i];
        source->position = i + 1;
        source->progress = &progress;
        source->file = listed.size();
        listed.push_back({path, source->size});
        sources.push_back(std::move(source));
    }
    deflated = std::make_unique<DeflatedFiles>(std::move(listed));
    for (const auto& source : sources) {
        source->deflated = deflated.get();
        if (!addOne(zip.get(), *source))
            return failed(ArchiveFailure::Why::NotWritten, zip.systemError());
    }
    deflated->start();
    return zip.close() || failed(ArchiveFailure::Why::NotWritten, zip.systemError());
}

} // namespace vz::zip
