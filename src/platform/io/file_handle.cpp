/*
 * FileHandle owns one descriptor and sends open, pread, pwrite, ftruncate, fdatasync, rename,
 * unlink and piece reads through fileSystem(), so a test file system sees them; fstat, close and
 * the descriptor duplication call the system directly. A failed call becomes a FileError through
 * failCall, which names a scratch file by the file it will replace (namedInErrors). Scratch files
 * follow one naming scheme: siblingTempPath builds the name, scratchOf parses it back,
 * createScratch holds an exclusive flock until the swap, and removeUnheldFiles deletes only files
 * whose flock it can take.
 */
#include "platform/io/file_handle.h"

#include "platform/io/failure_reason.h"
#include "platform/io/file_error.h"
#include "platform/io/file_system.h"
#include "platform/io/lock.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vz::io {
namespace {

// Writing picks the wording for a refused write, so EACCES or EPERM reads as no permission to
// write.
enum class Call { Reading, Writing };

// The errno of the failed call, named by the file the operator knows.
[[noreturn]] void failCall(const std::filesystem::path& path, const char* what, Call call)
{
    const std::filesystem::path named = namedInErrors(path);
    const int error = errno;
    const std::string reason = call == Call::Writing ? writeFailureReason(error) : failureReason(error);
    throw FileError(FileError::Kind::Io, named.string() + ": " + what + ": " + reason, named, reason, std::nullopt,
                    error);
}

} // namespace

FileHandle FileHandle::open(const std::filesystem::path& path)
{
    const std::string name = path.string();
    // Read-write comes first; only EACCES or EROFS leads to a second, read-only open, and the
    // errno is kept so a later write can give the real reason.
    int fd = fileSystem().open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    int readOnlyBecause = 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        readOnlyBecause = errno;
        fd = fileSystem().open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    }
    if (fd < 0) {
        // ENOENT is kept apart as NotFound; every other errno from the last attempt becomes Io.
        if (errno == ENOENT)
            throw FileError(FileError::Kind::NotFound, name + ": file not found", path);
        failCall(path, "não foi possível abrir", Call::Reading);
    }
    struct stat st {};
    // A failed fstat is let through. Only a successful one that shows a directory, device or pipe
    // rejects the file, and the descriptor is closed first because no handle owns it yet.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(FileError::Kind::Corrupt, name + ": not a regular file", path);
    }
    return FileHandle(fd, readOnlyBecause, name);
}

FileHandle FileHandle::create(const std::filesystem::path& path)
{
    const std::string name = path.string();
    // O_TRUNC empties an existing file of that name, and 0666 is further limited by the process
    // umask.
    const int fd = fileSystem().open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        failCall(path, "não foi possível criar", Call::Writing);
    return FileHandle(fd, 0, name);
}

FileHandle FileHandle::createScratch(const std::filesystem::path& path)
{
    FileHandle file = create(path);
    // The name is new to this process, so only a leftover sweep can race for it.
    if (!tryOpenLock(file.fd(), true))
        throw FileError(FileError::Kind::Busy, file.name_ + ": scratch file in use", namedInErrors(path));
    // If the lock is refused, `file` is destroyed as the exception leaves, which closes the
    // descriptor, but the created file stays on disk.
    return file;
}

FileHandle FileHandle::duplicate() const
{
    // The copy shares the open file description, and with it the flock and the OFD range locks;
    // closing either handle leaves those locks held by the other.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        failReading("não foi possível abrir");
    return FileHandle(fd, readOnlyBecause_, name_);
}

// The moved-from handle gets -1, so its destructor closes nothing.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), readOnlyBecause_(other.readOnlyBecause_), name_(std::move(other.name_))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this check, self-assignment would close the descriptor and then keep it.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        readOnlyBecause_ = other.readOnlyBecause_;
        name_ = std::move(other.name_);
    }
    return *this;
}

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::uint64_t FileHandle::size() const
{
    struct stat st {};
    // The size is as of this call; writes made later through any handle change it.
    if (::fstat(fd_, &st) != 0)
        failReading("erro de leitura");
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileHandle::readAt(std::uint64_t offset, void* data, std::size_t length) const
{
    std::size_t done = 0;
    auto* bytes = static_cast<char*>(data);
    // Short reads are continued from where they stopped and EINTR is retried. A zero return means
    // the end of the file, so a 100-byte file read at offset 90 for 20 bytes returns 10.
    while (done < length) {
        const ssize_t n = fileSystem().pread(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failReading("erro de leitura");
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileHandle::readPieces(std::span<PieceRead> pieces) const
{
    // False means some piece failed with an error. A piece cut short by the end of the file is not
    // a failure; its `got` shows how much arrived.
    if (!fileSystem().readPieces(fd_, pieces))
        failReading("erro de leitura");
}

void FileHandle::readExactly(std::uint64_t offset, void* data, std::size_t length) const
{
    // A read error has already thrown inside readAt, so a short count here can only mean the file
    // ends too early, which is Corrupt.
    if (readAt(offset, data, length) != length) {
        const std::filesystem::path named = namedInErrors(name_);
        throw FileError(FileError::Kind::Corrupt, named.string() + ": the file is shorter than its contents say", named);
    }
}

void FileHandle::writeAt(std::uint64_t offset, const void* data, std::size_t length)
{
    // Checked first so that a file opened read-only reports the errno that refused writing, rather
    // than a bare EBADF from pwrite.
    requireWritable();
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(data);
    // A partial write is continued at offset + done. An error after some bytes (ENOSPC, say)
    // throws with those earlier bytes already in the file.
    while (done < length) {
        const ssize_t n = fileSystem().pwrite(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWriting();
        }
        done += static_cast<std::size_t>(n);
    }
}

void FileHandle::truncate(std::uint64_t size)
{
    // The read-only check is not made here; a refusal comes back from the system and is reported
    // as a write failure.
    if (fileSystem().ftruncate(fd_, static_cast<off_t>(size)) != 0)
        failWriting();
}

void FileHandle::sync()
{
    // fdatasync flushes the data and the metadata needed to read it back, such as the size, before
    // returning.
    if (fileSystem().fdatasync(fd_) != 0)
        failWriting();
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The error names the destination, through namedInErrors.
    if (fileSystem().rename(from.c_str(), to.c_str()) != 0)
        failCall(to, "não foi possível substituir", Call::Writing);
}

void removeFile(const std::filesystem::path& path)
{
    // ENOENT is ignored, so removing a file that is not there succeeds.
    if (fileSystem().unlink(path.c_str()) != 0 && errno != ENOENT)
        failCall(path, "não foi possível apagar", Call::Writing);
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const FileHandle source = FileHandle::open(from);
    const std::uint64_t size = source.size();
    FileHandle copy = FileHandle::create(to);
    try {
        // Blocks are at most 64 KiB, and the buffer is empty for an empty file so the loop never
        // runs. The size is taken once, so a 150000-byte file is copied as 65536, 65536 and 18928
        // bytes, and anything appended during the copy is left out.
        std::vector<char> block(std::min<std::uint64_t>(size, 1 << 16));
        // Whole blocks: a read that comes short is told, never a copy cut short.
        for (std::uint64_t offset = 0; offset < size; offset += block.size()) {
            const std::size_t length = std::min<std::uint64_t>(size - offset, block.size());
            source.readExactly(offset, block.data(), length);
            copy.writeAt(offset, block.data(), length);
        }
        // The copy is flushed before returning, so a caller that renames it next renames data that
        // is on the disk.
        copy.sync();
    } catch (const FileError&) {
        // No half copy stays under the name.
        copy = FileHandle();
        fileSystem().unlink(to.c_str());
        throw;
    }
}

void FileHandle::failReading(const char* what) const { failCall(name_, what, Call::Reading); }

void FileHandle::failWriting() const { failCall(name_, "erro de gravação", Call::Writing); }

void FileHandle::requireWritable() const
{
    // Zero means the open was read-write; otherwise the saved errno gives the reason in the error.
    if (readOnlyBecause_ == 0)
        return;
    const std::filesystem::path named = namedInErrors(name_);
    const std::string reason = writeFailureReason(readOnlyBecause_);
    throw FileError(FileError::Kind::Io, named.string() + ": não é possível gravar: " + reason, named, reason,
                    std::nullopt, readOnlyBecause_);
}

std::filesystem::path namedInErrors(const std::filesystem::path& path)
{
    // "t.dbf.812_0.tmp" in a folder is reported as "t.dbf" in the same folder; any other name is
    // returned unchanged.
    const std::optional<std::string> target = scratchOf(path.filename().string());
    return target ? path.parent_path() / *target : path;
}

std::filesystem::path siblingTempPath(const std::filesystem::path& path)
{
    // The atomic counter is shared by all threads of the process and the pid separates processes,
    // so for "a.dbf" pid 812 makes "a.dbf.812_0.tmp", then "a.dbf.812_1.tmp".
    static std::atomic<unsigned> counter{0};
    auto name = path.filename().string() + "." + std::to_string(::getpid()) + "_"
                + std::to_string(counter++) + ".tmp";
    return path.parent_path() / name;
}

std::optional<std::string> scratchOf(const std::string& name)
{
    // "<name>.<pid>_<n>.tmp"
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // For "a.dbf.812_0.tmp": drop ".tmp" to get "a.dbf.812_0", split at the last dot into "a.dbf"
    // and "812_0", and require digits on both sides of the first '_'. "x.tmp" fails because "x"
    // has no dot.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(0, name.size() - 4);
    const auto dot = rest.rfind('.');
    // A dot at position 0 would leave an empty target name, so such a name is rejected.
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view middle = rest.substr(dot + 1);
    const auto bar = middle.find('_');
    // The split is at the first '_', so "12_3_4" fails because its second part, "3_4", is not all
    // digits.
    if (bar == std::string_view::npos || !digits(middle.substr(0, bar)) || !digits(middle.substr(bar + 1)))
        return std::nullopt;
    return std::string(rest.substr(0, dot));
}

void removeLeftoverScratch(const std::filesystem::path& path)
{
    // The folder is case-insensitive by contract: so is the match.
    const std::string own = path.filename().string();
    // A bare file name is looked for in the current folder.
    removeUnheldFiles(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."),
                      [&](const std::string& name) {
                          const std::optional<std::string> of = scratchOf(name);
                          return of && text::equalsIgnoringCase(*of, own);
                      });
}

void removeUnheldFiles(const std::filesystem::path& folder, const std::function<bool(const std::string& name)>& leftover)
{
    std::error_code ec;
    // The error_code overload makes an unreadable or missing folder give no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!leftover(entry.path().filename().string()))
            continue;
        try {
            // Its writer holds a flock on it until it is swapped in.
            FileHandle file = FileHandle::open(entry.path());
            if (tryOpenLock(file.fd(), true))
                std::filesystem::remove(entry.path(), ec);
        } catch (const FileError&) {
            // Gone meanwhile, or not ours to remove.
        }
    }
}

} // namespace vz::io
