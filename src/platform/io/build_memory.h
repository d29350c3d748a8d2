#pragma once
// Memory for the large arrays of a tag build (keys, record numbers, sort
// scratch, laid-out pages). Arrays of several megabytes are mapped apart and
// asked for large pages, so that first touching them costs a few page faults
// instead of one every 4 KB; and growing an array leaves its new elements
// unset (every one is written before it is read), so that the threads that
// fill an array are the ones that touch its memory first.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace vz::io {

namespace build_memory {
// Raw memory of at least `bytes`, mapped apart when large; released by release().
void* take(std::size_t bytes);
void release(void* memory, std::size_t bytes) noexcept;
} // namespace build_memory

template <typename T>
class BuildAllocator {
public:
    using value_type = T;
    BuildAllocator() = default;
    template <typename U>
    BuildAllocator(const BuildAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(build_memory::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { build_memory::release(p, n * sizeof(T)); }
    // Default-initialised: left unset for plain numbers and bytes.
    template <typename U>
    void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U))
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const BuildAllocator<U>&) const noexcept { return true; }
};

template <typename T>
using BuildVector = std::vector<T, BuildAllocator<T>>;

} // namespace vz::io
