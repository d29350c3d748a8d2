#pragma once
// A disk that fills up (file_system.h): once full, every write that would
// make a file longer fails with ENOSPC and a file cannot be lengthened, while
// writes inside a file's length still pass, as on a real full disk.
#include "platform/io/file_system.h"

#include <cerrno>

#include <sys/stat.h>

namespace vz::test {

class FullDisk final : public io::FileSystem {
public:
    // Full after `writes` more writes have passed (at once for 0).
    void fillAfter(long writes) { room_ = writes; }
    void empty() { room_ = -1; }
    // Whether a write or a truncate was refused for want of room.
    bool refused() const { return refused_; }

    int open(const char* path, int flags, mode_t mode) override { return under_.open(path, flags, mode); }
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override
    {
        return under_.pread(fd, data, length, offset);
    }
    ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) override
    {
        if (room_ == 0 && offset + static_cast<off_t>(length) > sizeOf(fd))
            return refuse();
        if (room_ > 0)
            --room_;
        return under_.pwrite(fd, data, length, offset);
    }
    int ftruncate(int fd, off_t size) override
    {
        if (room_ == 0 && size > sizeOf(fd))
            return static_cast<int>(refuse());
        return under_.ftruncate(fd, size);
    }
    int fdatasync(int fd) override { return under_.fdatasync(fd); }
    int rename(const char* from, const char* to) override { return under_.rename(from, to); }
    int unlink(const char* path) override { return under_.unlink(path); }

private:
    static off_t sizeOf(int fd)
    {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? info.st_size : 0;
    }
    ssize_t refuse()
    {
        refused_ = true;
        errno = ENOSPC;
        return -1;
    }

    io::FileSystem& under_ = io::realFileSystem();
    long room_ = -1; // writes left before the disk is full; negative: never
    bool refused_ = false;
};

} // namespace vz::test
