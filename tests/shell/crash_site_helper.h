#pragma once
// A routine inlined into its caller from another file, as a library header's
// routines are: the crash log names the caller's own line for it.
namespace vz::crash_site {

enum class Raised { Library, Own, OwnInWorker, Segv, Abort };

// Work after the call keeps the call's return inside the inlined code.
inline volatile int headerLevels = 0;

// The line passOn makes its call on.
inline constexpr int kPassOnCalls = __LINE__ + 4;

[[gnu::always_inline]] inline void passOn(int* (*call)(Raised), Raised kind)
{
    call(kind);
    headerLevels = headerLevels + 1;
}

} // namespace vz::crash_site
