#include "platform/os/raised_stack.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace vz::os {
namespace {

// The last throws of the process, by their exception objects: a failure is
// often held (an event's handler keeps it until its dialog's loop has ended)
// while other exceptions are thrown and caught meanwhile.
struct Thrown {
    const void* object = nullptr;
    RaisedStack stack;
};
constexpr std::size_t kThrowsKept = 32;
std::array<Thrown, kThrowsKept> thrown;
std::size_t nextThrown = 0;
std::mutex thrownLock;

void noteThrow(const void* object, const void* returnAddress)
{
    const RaisedStack stack = captureStack(returnAddress);
    const std::lock_guard hold(thrownLock);
    thrown[nextThrown] = {object, stack};
    nextThrown = (nextThrown + 1) % kThrowsKept;
}

// The exception object an exception_ptr points to: both C++ runtimes of this
// platform keep its address as the pointer's only member.
const void* exceptionObject(const std::exception_ptr& failure)
{
    const void* object = nullptr;
    static_assert(sizeof failure == sizeof object);
    std::memcpy(&object, &failure, sizeof object);
    return object;
}

} // namespace

RaisedStack captureStack(const void* returnAddress)
{
    // A few more for the levels above the first one wanted.
    constexpr int kTaken = RaisedStack::kDepth + 16;
    void* frames[kTaken];
    const int count = backtrace(frames, kTaken);
    // frames[0] is this routine's own.
    int first = std::min(count, 1);
    if (returnAddress) {
        const auto found = std::find(frames, frames + count, returnAddress);
        if (found != frames + count)
            first = static_cast<int>(found - frames);
    }
    RaisedStack stack;
    stack.count = std::min(count - first, RaisedStack::kDepth);
    std::copy_n(frames + first, stack.count, stack.frames.begin());
    return stack;
}

RaisedStack raisedStackOf(const std::exception_ptr& failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RaisedError& own) {
        return own.raisedAt();
    } catch (...) {
    }
    const void* object = exceptionObject(failure);
    const std::lock_guard hold(thrownLock);
    // Newest first: an object's address is used again only after it is freed.
    for (std::size_t age = 1; age <= kThrowsKept; ++age) {
        const Thrown& entry = thrown[(nextThrown + kThrowsKept - age) % kThrowsKept];
        if (entry.object == object && entry.stack.count > 0)
            return entry.stack;
    }
    return {};
}

} // namespace vz::os

// The C++ runtime's throw, taken over in the program so that every throw, in
// our code and in the libraries alike, notes its stack before it unwinds.
// The type is void* here: the compiler declares the routine itself that way.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destroy)(void*))
{
    vz::os::noteThrow(object, __builtin_return_address(0));
    using Throw = void (*)(void*, void*, void (*)(void*));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    runtimeThrow(object, type, destroy);
    __builtin_unreachable();
}
