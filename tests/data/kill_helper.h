#pragma once
// A writer stopped between two of its file changes, in a child process.
#include <functional>

namespace vz::data::test {

// Runs `work` in a child process that dies before its (budget + 1)-th file
// change (never, for a negative budget). Returns what the work reported when
// it ran to its end, -1 when it died.
long inChild(long budget, const std::function<long()>& work);

} // namespace vz::data::test
