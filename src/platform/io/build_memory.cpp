#include "platform/io/build_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace vz::io::build_memory {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kMappedFrom = 2 * kLargePage;

std::size_t mappedSize(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

void* take(std::size_t bytes)
{
    if (bytes < kMappedFrom) {
        if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
            return memory;
        throw std::bad_alloc();
    }
    void* memory = ::mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: without large pages the memory works as any other.
    ::madvise(memory, mappedSize(bytes), MADV_HUGEPAGE);
    return memory;
}

void release(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kMappedFrom)
        std::free(memory);
    else
        ::munmap(memory, mappedSize(bytes));
}

} // namespace vz::io::build_memory
