/*
 * Keeps a byte-range lock on the index file in step with the bracket's read or write state. take()
 * polls a non-blocking lock with a growing pause until a deadline and records the bracket state
 * only once the file lock is held. downgrade() turns the write lock into a read lock. settle() and
 * release() end a bracket with the read lock or with no lock.
 */
#include "platform/table/cdx_index_lock.h"

#include "platform/io/lock.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace vz::table {
namespace {

// The single-byte range that every process locks to share or own the index.
constexpr io::LockRange kIndexLock{0x7FFFFFFE, 1};
// Shared by every CdxIndexLock and changed by setPatience; atomic so that a change from another
// thread is seen whole.
std::atomic<std::chrono::milliseconds::rep> lockPatienceMs{10000};

} // namespace

void CdxIndexLock::take(bool exclusive)
{
    // The patience is read once per call. The pause doubles from 50 µs (50, 100, … 3200) and then
    // stays at 5 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockPatienceMs.load());
    auto pause = std::chrono::microseconds(50);
    // A write lock needs a writable handle; this is checked before any waiting.
    if (exclusive)
        file_.requireWritable();
    while (!io::tryLockRange(file_.fd(), kIndexLock, exclusive)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw TableError(TableError::Kind::Busy, "index locked by another process: " + path_.string(), path_);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    // The bracket changes only after the file lock is granted, so a Busy throw leaves the bracket
    // as it was.
    if (exclusive)
        bracket_.lockWrite();
    else
        bracket_.lockRead();
}

void CdxIndexLock::downgrade()
{
    io::tryLockRange(file_.fd(), kIndexLock, false);
    bracket_.lockRead();
}

void CdxIndexLock::settle()
{
    if (!bracket_.closed() && bracket_.lock() != IndexLock::None)
        downgrade();
    else
        release();
}

void CdxIndexLock::release()
{
    // The file range is unlocked only when the bracket records a lock; the bracket is cleared
    // either way.
    if (bracket_.lock() != IndexLock::None)
        io::unlockRange(file_.fd(), kIndexLock);
    bracket_.unlock();
}

void CdxIndexLock::setPatience(std::chrono::milliseconds patience) { lockPatienceMs = patience.count(); }

} // namespace vz::table
