#include "platform/io/failing_file_system.h"

#include <cerrno>

namespace vz::io {

const std::vector<DiskFault>& diskFaults()
{
    static const std::vector<DiskFault> faults = {
        {"write-side call fails with EIO", kChangingCalls, {EIO, false}},
        {"write-side call fails with ENOSPC", kChangingCalls, {ENOSPC, false}},
        {"write-side call moves half its bytes, then the disk is full", kChangingCalls, {0, true}},
        {"read fails with EIO", kReadingCalls, {EIO, false}},
        {"read gets half its bytes, then the file ends", kReadingCalls, {0, true}},
    };
    return faults;
}

void FailingFileSystem::arm(FileCalls calls, long nth, FileFault fault)
{
    const std::lock_guard lock(mutex_);
    calls_ = calls;
    nth_ = nth;
    fault_ = fault;
    counted_ = 0;
    failed_ = false;
    ended_ = 0;
}

long FailingFileSystem::counted() const
{
    const std::lock_guard lock(mutex_);
    return counted_;
}

bool FailingFileSystem::failed() const
{
    const std::lock_guard lock(mutex_);
    return failed_;
}

FailingFileSystem::Verdict FailingFileSystem::judge(FileCall kind, bool canBeShort)
{
    const std::lock_guard lock(mutex_);
    if ((calls_ & static_cast<unsigned>(kind)) == 0)
        return Verdict::Pass;
    if (ended_ == static_cast<unsigned>(kind)) {
        // The call after a short transfer: the disk is full, or the file ends.
        ended_ = 0;
        return Verdict::Fail;
    }
    if (counted_++ != nth_)
        return Verdict::Pass;
    failed_ = true;
    if (fault_.shortCount && canBeShort) {
        ended_ = static_cast<unsigned>(kind);
        return Verdict::Short;
    }
    return Verdict::Fail;
}

int FailingFileSystem::open(const char* path, int flags, mode_t mode)
{
    if (judge(FileCall::Open, false) == Verdict::Pass)
        return under_.open(path, flags, mode);
    errno = fault_.error != 0 ? fault_.error : EIO;
    return -1;
}

ssize_t FailingFileSystem::pread(int fd, void* data, std::size_t length, off_t offset)
{
    switch (judge(FileCall::Read, length > 1)) {
    case Verdict::Pass: return under_.pread(fd, data, length, offset);
    case Verdict::Short: return under_.pread(fd, data, length / 2, offset);
    case Verdict::Fail: break;
    }
    if (fault_.shortCount)
        return 0; // the end of the file, after a short read
    errno = fault_.error;
    return -1;
}

ssize_t FailingFileSystem::pwrite(int fd, const void* data, std::size_t length, off_t offset)
{
    switch (judge(FileCall::Write, length > 1)) {
    case Verdict::Pass: return under_.pwrite(fd, data, length, offset);
    case Verdict::Short: return under_.pwrite(fd, data, length / 2, offset);
    case Verdict::Fail: break;
    }
    errno = fault_.shortCount ? ENOSPC : fault_.error;
    return -1;
}

int FailingFileSystem::ftruncate(int fd, off_t size)
{
    if (judge(FileCall::Truncate, false) == Verdict::Pass)
        return under_.ftruncate(fd, size);
    errno = fault_.error != 0 ? fault_.error : EIO;
    return -1;
}

int FailingFileSystem::fdatasync(int fd)
{
    if (judge(FileCall::Sync, false) == Verdict::Pass)
        return under_.fdatasync(fd);
    errno = fault_.error != 0 ? fault_.error : EIO;
    return -1;
}

int FailingFileSystem::rename(const char* from, const char* to)
{
    if (judge(FileCall::Rename, false) == Verdict::Pass)
        return under_.rename(from, to);
    errno = fault_.error != 0 ? fault_.error : EIO;
    return -1;
}

int FailingFileSystem::unlink(const char* path)
{
    if (judge(FileCall::Remove, false) == Verdict::Pass)
        return under_.unlink(path);
    errno = fault_.error != 0 ? fault_.error : EIO;
    return -1;
}

} // namespace vz::io
