#pragma once
// The calls the table files and the archive layer make on the file system,
// behind one process-wide object, so that a test can put another in its place:
// one that stops the process between two file changes (write_budget.h) or one
// that fails a chosen call (failing_file_system.h). Each call answers as the
// system call of its name does: -1 (or false) with errno set when it fails.
#include "platform/io/piece_reads.h"

#include <cstddef>
#include <span>
#include <sys/types.h>

namespace vz::io {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t pread(int fd, void* data, std::size_t length, off_t offset) = 0;
    virtual ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) = 0;
    virtual int ftruncate(int fd, off_t size) = 0;
    virtual int fdatasync(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    // Many small reads together (piece_reads.h). By default one pread a piece,
    // so that a file system in a test sees each of them.
    virtual bool readPieces(int fd, std::span<PieceRead> pieces);
};

// The one in use; the system's own unless a test installed another.
FileSystem& fileSystem();
// The system's own.
FileSystem& realFileSystem();

// Puts `replacement` in use for its lifetime, then the one before it again.
// Tests only, while no other thread uses files.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& replacement);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    FileSystem* previous_;
};

} // namespace vz::io
