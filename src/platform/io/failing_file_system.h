#pragma once
// Test seam: a file system (file_system.h) that fails one chosen call, as a
// failing disk would: with an error (EIO, ENOSPC) or with a short count (part
// of a write, then the disk full; part of a read, then the file's end).
#include "platform/io/file_system.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace vz::io {

enum class FileCall : unsigned {
    Open = 1,     // opening or creating
    Read = 2,     // pread, and each piece of readPieces
    Write = 4,    // pwrite
    Truncate = 8, // ftruncate
    Sync = 16,    // fdatasync
    Rename = 32,
    Remove = 64,  // unlink
};
using FileCalls = unsigned;
inline constexpr FileCalls kChangingCalls = static_cast<unsigned>(FileCall::Open) | static_cast<unsigned>(FileCall::Write)
                                            | static_cast<unsigned>(FileCall::Truncate)
                                            | static_cast<unsigned>(FileCall::Sync) | static_cast<unsigned>(FileCall::Rename)
                                            | static_cast<unsigned>(FileCall::Remove);
inline constexpr FileCalls kReadingCalls = static_cast<unsigned>(FileCall::Read);

struct FileFault {
    int error = 0;           // errno of the failed call
    bool shortCount = false; // a read or write moves half its bytes first
};

// The failures a test meets a write path with, each at every call of its kinds.
struct DiskFault {
    const char* name;
    FileCalls calls;
    FileFault fault;
};
const std::vector<DiskFault>& diskFaults();

class FailingFileSystem final : public FileSystem {
public:
    explicit FailingFileSystem(FileSystem& under = realFileSystem()) : under_(under) {}
    // From now on, counts the calls of the kinds in `calls` and fails the one
    // numbered `nth` (from 0) with `fault`; a negative nth only counts.
    void arm(FileCalls calls, long nth, FileFault fault);
    // Calls of the armed kinds since arming.
    long counted() const;
    // Whether the chosen call came and was failed.
    bool failed() const;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override;
    ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) override;
    int ftruncate(int fd, off_t size) override;
    int fdatasync(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;

private:
    enum class Verdict { Pass, Fail, Short };
    // Counts a call of `kind`; what it is to do.
    Verdict judge(FileCall kind, bool canBeShort);

    FileSystem& under_;
    mutable std::mutex mutex_; // parallel jobs use files from their threads
    FileCalls calls_ = 0;
    long nth_ = -1;
    long counted_ = 0;
    FileFault fault_;
    bool failed_ = false;
    unsigned ended_ = 0; // the kind of a short transfer made: its next call ends it
};

} // namespace vz::io
