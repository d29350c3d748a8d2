#pragma once
// A disk that refuses every write, as a read-only mount (EROFS) or a folder
// and files without write permission (EACCES) do, for tests that run as root,
// where a chmod stops nothing. Opens for writing, creations, renames and
// removals fail with the error; every other call passes to the real file
// system.
#include "platform/io/file_system.h"

#include <cerrno>
#include <fcntl.h>

namespace vz::test {

class ReadOnlyDisk final : public io::FileSystem {
public:
    explicit ReadOnlyDisk(int error) : error_(error) {}
    int open(const char* path, int flags, mode_t mode) override
    {
        if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) {
            errno = error_;
            return -1;
        }
        return real().open(path, flags, mode);
    }
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override
    {
        return real().pread(fd, data, length, offset);
    }
    ssize_t pwrite(int, const void*, std::size_t, off_t) override
    {
        errno = EBADF; // no handle is open for writing
        return -1;
    }
    int ftruncate(int, off_t) override
    {
        errno = EBADF;
        return -1;
    }
    int fdatasync(int fd) override { return real().fdatasync(fd); }
    int rename(const char*, const char*) override
    {
        errno = error_;
        return -1;
    }
    int unlink(const char*) override
    {
        errno = error_;
        return -1;
    }

private:
    static io::FileSystem& real() { return io::realFileSystem(); }
    int error_;
};

} // namespace vz::test
