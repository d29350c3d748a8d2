#pragma once
// File locks shared with other processes and engines. Byte ranges are taken as
// open-file-description locks: they belong to one open file, so closing some
// other handle on the same file never drops them, and they conflict with the
// classic per-process locks other engines take.
#include <cstdint>

namespace vz::io {

struct LockRange {
    std::uint64_t start = 0;
    std::uint64_t length = 1;
};

// One attempt, no waiting; false when another holder conflicts.
bool tryLockRange(int fd, LockRange range, bool exclusive = true);
void unlockRange(int fd, LockRange range);
// The whole-file lock that marks a shared or an exclusive open (flock); one attempt.
bool tryOpenLock(int fd, bool exclusive);

} // namespace vz::io
