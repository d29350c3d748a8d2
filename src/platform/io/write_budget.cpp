#include "platform/io/write_budget.h"

#include "platform/io/file_system.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>

namespace vz::io {
namespace {

class BudgetFileSystem final : public FileSystem {
public:
    explicit BudgetFileSystem(FileSystem& under) : under_(under) {}
    void setBudget(long writes) { budget_ = writes; }
    long done() const { return done_.load(); }

    int open(const char* path, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) != 0)
            spend();
        return under_.open(path, flags, mode);
    }
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override
    {
        return under_.pread(fd, data, length, offset);
    }
    ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) override
    {
        spend();
        return under_.pwrite(fd, data, length, offset);
    }
    int ftruncate(int fd, off_t size) override
    {
        spend();
        return under_.ftruncate(fd, size);
    }
    int fdatasync(int fd) override { return under_.fdatasync(fd); }
    int rename(const char* from, const char* to) override
    {
        spend();
        return under_.rename(from, to);
    }
    int unlink(const char* path) override
    {
        spend();
        return under_.unlink(path);
    }
    bool readPieces(int fd, std::span<PieceRead> pieces) override { return under_.readPieces(fd, pieces); }

private:
    void spend()
    {
        if (budget_.load(std::memory_order_relaxed) >= 0 && budget_.fetch_sub(1) == 0)
            ::raise(SIGKILL);
        done_.fetch_add(1, std::memory_order_relaxed);
    }

    FileSystem& under_;
    std::atomic<long> budget_{-1};
    std::atomic<long> done_{0};
};

BudgetFileSystem* installed = nullptr;

} // namespace

void setWriteBudget(long writes)
{
    static BudgetFileSystem budget(fileSystem());
    static ScopedFileSystem inUse(budget);
    installed = &budget;
    budget.setBudget(writes);
}

long writesDone() { return installed == nullptr ? 0 : installed->done(); }

} // namespace vz::io
