/*
 * Sends every file call through one process-wide FileSystem pointer. By default it points to
 * RealFileSystem, which passes each call to the POSIX call of its name and uses batched piece
 * reads. ScopedFileSystem swaps the pointer in and restores the previous one, so nested
 * replacements unwind in reverse order.
 */
#include "platform/io/file_system.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vz::io {
namespace {

class RealFileSystem final : public FileSystem {
public:
    int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override
    {
        return ::pread(fd, data, length, offset);
    }
    ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) override
    {
        return ::pwrite(fd, data, length, offset);
    }
    int ftruncate(int fd, off_t size) override { return ::ftruncate(fd, size); }
    int fdatasync(int fd) override { return ::fdatasync(fd); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
    bool readPieces(int fd, std::span<PieceRead> pieces) override { return io::readPieces(fd, pieces); }
};

RealFileSystem real;
// An atomic pointer lets a swap be read without a data race; relaxed loads give no ordering, hence
// the rule that no other thread uses files meanwhile.
std::atomic<FileSystem*> current{&real};

} // namespace

// Each piece starts again from got = 0. EINTR is retried, any other error stops everything with
// false, and a zero return ends only that piece short.
bool FileSystem::readPieces(int fd, std::span<PieceRead> pieces)
{
    for (PieceRead& piece : pieces) {
        piece.got = 0;
        while (piece.got < piece.length) {
            const ssize_t n = pread(fd, piece.data + piece.got, piece.length - piece.got,
                                    static_cast<off_t>(piece.offset + piece.got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            piece.got += static_cast<std::size_t>(n);
        }
    }
    return true;
}

FileSystem& fileSystem() { return *current.load(std::memory_order_relaxed); }

FileSystem& realFileSystem() { return real; }

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(current.exchange(&replacement)) {}

// The pointer saved at construction is restored, even if other swaps happened in between.
ScopedFileSystem::~ScopedFileSystem() { current = previous_; }

} // namespace vz::io
