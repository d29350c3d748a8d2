#pragma once
// Runs independent jobs on the machine's cores.
#include <cstddef>
#include <functional>

namespace vz::io {

// Calls job(0) … job(count − 1), several at once (at most one thread per
// core), and returns when all are done; the first exception thrown by a job
// is thrown on here after every job ended.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job);

} // namespace vz::io
