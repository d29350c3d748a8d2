#pragma once
// VZ_ASSERT(condition): a rule the code relies on. Where the build checks
// invariants (VZ_ASSERTS, on in the tests' and debug builds, off in a release
// build), a broken one stops the program at once with its file, line and
// text, before it can write anything wrong; otherwise the condition is not
// evaluated. Faults of the files read (a damaged page) are errors, not
// invariants: they stay TableError in every build.
#include <cstdio>
#include <cstdlib>

namespace vz {

#ifdef VZ_ASSERTS
inline constexpr bool kInvariantsChecked = true;
#else
inline constexpr bool kInvariantsChecked = false;
#endif

[[noreturn]] inline void invariantBroken(const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace vz

#ifdef VZ_ASSERTS
#define VZ_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::vz::invariantBroken(__FILE__, __LINE__, #condition))
#else
// Unevaluated, but still compiled: names it uses count as used.
#define VZ_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
