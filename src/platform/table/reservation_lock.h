#pragma once
// The registers' code reservation lock (kCodeReservationLock) on a table
// file, taken on a handle of its own so that the table's own opens and locks
// stay as they are. Other stations hold it for one seek and one append, so a
// taker waits for it a short while.
#include "platform/io/file_handle.h"

#include <filesystem>

namespace vz::table {

class ReservationLock {
public:
    // Opens the table file through the file layer and waits for the lock up
    // to two seconds. Throws TableError Io when the file cannot be opened for
    // writing, NotFound when it is gone.
    explicit ReservationLock(const std::filesystem::path& table);
    ~ReservationLock();
    ReservationLock(const ReservationLock&) = delete;
    ReservationLock& operator=(const ReservationLock&) = delete;

    // False when another station kept the lock all the while.
    bool held() const { return held_; }

private:
    io::FileHandle file_;
    bool held_ = false;
};

} // namespace vz::table
