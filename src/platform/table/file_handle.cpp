/*
 * Wraps a POSIX file descriptor for the table files. open and create choose the flags and turn
 * failures into TableError kinds, and the handle closes its descriptor when it is destroyed or
 * overwritten by a move. Reads and writes use pread and pwrite, so they never move a shared file
 * offset, and they loop until the whole length is transferred. readExactly and writeAt build on
 * this, so callers get either a complete transfer or an exception.
 */
#include "platform/table/file_handle.h"

#include "platform/table/table_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vz::table {
namespace {

// Reads errno as it stands, so it must be called straight after the failing system call, before
// anything else can change errno.
[[noreturn]] void failIo(const std::string& name, const char* what)
{
    throw TableError(TableError::Kind::Io, name + ": " + what + ": " + std::strerror(errno), name);
}

} // namespace

FileHandle FileHandle::open(const std::filesystem::path& path)
{
    const std::string name = path.string();
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    bool writable = true;
    // Only a refusal of write access (permission, or a read-only file system) earns a second,
    // read-only try; any other error goes on to the checks below with fd still negative.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        writable = false;
    }
    if (fd < 0) {
        if (errno == ENOENT)
            throw TableError(TableError::Kind::NotFound, name + ": file not found", name);
        failIo(name, "cannot open");
    }
    struct stat st {};
    // A failing fstat does not stop the open; only a file shown to be something other than a
    // regular file is refused, and its descriptor is closed before the throw.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw TableError(TableError::Kind::Corrupt, name + ": not a regular file", name);
    }
    return FileHandle(fd, writable, name);
}

FileHandle FileHandle::create(const std::filesystem::path& path)
{
    const std::string name = path.string();
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        failIo(name, "cannot create");
    return FileHandle(fd, true, name);
}

// Leaves other holding -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writable_(other.writable_), name_(std::move(other.name_))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed before the other's is taken over.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        writable_ = other.writable_;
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
    if (::fstat(fd_, &st) != 0)
        failIo(name_, "cannot read the size");
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileHandle::readAt(std::uint64_t offset, void* data, std::size_t length) const
{
    std::size_t done = 0;
    auto* bytes = static_cast<char*>(data);
    while (done < length) {
        const ssize_t n = ::pread(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failIo(name_, "read failed");
        }
        // Zero bytes from pread means end of file: the loop stops and the shorter count goes back
        // to the caller, which readExactly turns into Corrupt.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileHandle::readExactly(std::uint64_t offset, void* data, std::size_t length) const
{
    if (readAt(offset, data, length) != length)
        throw TableError(TableError::Kind::Corrupt, name_ + ": the file is shorter than its contents say", name_);
}

void FileHandle::writeAt(std::uint64_t offset, const void* data, std::size_t length)
{
    if (!writable_)
        throw TableError(TableError::Kind::Usage, name_ + ": the file is read-only", name_);
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(data);
    while (done < length) {
        const ssize_t n = ::pwrite(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failIo(name_, "write failed");
        }
        done += static_cast<std::size_t>(n);
    }
}

void FileHandle::truncate(std::uint64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        failIo(name_, "cannot set the size");
}

void FileHandle::sync()
{
    if (::fdatasync(fd_) != 0)
        failIo(name_, "cannot flush");
}

} // namespace vz::table
