/*
 * Takes the code reservation lock through a file handle of its own: the constructor first requires
 * the file to be writable, then tries the range repeatedly, and the destructor releases it only
 * when it was granted.
 */
#include "platform/table/reservation_lock.h"

#include "platform/io/lock.h"
#include "platform/table/dbf_lock_layout.h"

#include <chrono>
#include <thread>

namespace vz::table {

namespace {
constexpr int kLockAttempts = 200;
constexpr auto kLockPause = std::chrono::milliseconds(10);
} // namespace

ReservationLock::ReservationLock(const std::filesystem::path& table) : file_(io::FileHandle::open(table))
{
    file_.requireWritable();
    // With 200 attempts 10 ms apart, held() stays false after about two seconds.
    for (int attempt = 0; attempt < kLockAttempts && !held_; ++attempt) {
        held_ = io::tryLockRange(file_.fd(), kCodeReservationLock);
        if (!held_)
            std::this_thread::sleep_for(kLockPause);
    }
}

ReservationLock::~ReservationLock()
{
    if (held_)
        io::unlockRange(file_.fd(), kCodeReservationLock);
}

} // namespace vz::table
