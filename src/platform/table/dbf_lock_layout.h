#pragma once
// Where the record, file and append locks of a table lie: far beyond the data,
// at the offsets every process sharing the folder uses. A table opened with its
// structural index uses the high scheme, one without it the record-offset scheme.
#include "platform/io/lock.h"

#include <cstdint>

namespace vz::table {

// The registers' code reservation: one byte below every range of both schemes
// (records, file and append locks lie at 0x40000000 and above), so it never
// meets a record lock another station keeps after an alter.
inline constexpr io::LockRange kCodeReservationLock{0x3FFFFFFFull, 1};

class DbfLockLayout {
public:
    DbfLockLayout(bool withIndex, std::uint32_t headerLength, std::uint32_t recordLength)
        : withIndex_(withIndex), headerLength_(headerLength), recordLength_(recordLength) {}

    io::LockRange record(std::uint32_t recno) const
    {
        if (withIndex_)
            return {0x7FFFFFFEull - recno, 1};
        return {0x40000000ull + headerLength_ + std::uint64_t(recno - 1) * recordLength_, 1};
    }
    io::LockRange file() const
    {
        return withIndex_ ? io::LockRange{0x77FFFFFFull, 0x07FFFFFFull} : io::LockRange{0x40000001ull, 0x3FFFFFFDull};
    }
    io::LockRange append() const
    {
        return withIndex_ ? io::LockRange{0x7FFFFFFEull, 1} : io::LockRange{0x40000000ull, 1};
    }

private:
    bool withIndex_;
    std::uint32_t headerLength_;
    std::uint32_t recordLength_;
};

} // namespace vz::table
