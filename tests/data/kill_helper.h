#pragma once
// A writer stopped between two of its file changes, in a child process.
#include <functional>

namespace vz::data::test {

// Runs `work` in a child that dies before its (budget + 1)-th file change
// (never, for a negative budget). The changes it made when it ran to its end,
// -1 when it died.
long changesInChild(const std::function<void()>& work, long budget);

} // namespace vz::data::test
