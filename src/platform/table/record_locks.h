#pragma once
// The locks one work area holds on a shared table: record locks, the file
// lock, and the append lock for the moment of an append. In exclusive use
// every record counts as locked and nothing is taken. Rules kept here: the
// file lock and record locks are never held together (taking the file lock
// releases the records); a record lock taken alone releases this area's
// others; the ranges' layout (with or without the structural index) changes
// only while nothing is held, so every lock is released where it was taken.
// A table opened read-only refuses every lock with TableError Io that names
// it and says why (the system would refuse it with no word of the reason).
#include "platform/table/dbf_file.h"
#include "platform/table/dbf_lock_layout.h"

#include <cstdint>
#include <set>

namespace vz::table {

class RecordLocks {
public:
    RecordLocks(const DbfFile& table, bool shared);

    // The layout of a table opened with or without its structural index;
    // kept as it is while any lock is held.
    void useLayout(bool structuralIndex);

    bool holds(std::uint32_t recno) const { return !shared_ || fileLocked_ || records_.count(recno) > 0; }
    bool fileLocked() const { return fileLocked_; }

    // Takes the record's lock (one attempt) after releasing this area's other
    // record locks, keeping it when held; true at once under the file lock.
    bool lockOnly(std::uint32_t recno);
    // The same for a record being appended: every record lock is released
    // first, and the new record's lock taken afresh.
    bool lockAppended(std::uint32_t recno);
    // Releases the record locks and takes the file lock (one attempt).
    bool lockFile();
    void releaseRecords();
    void releaseAll();

private:
    friend class AppendLock;
    // The append lock, waited for briefly: others hold it only for the
    // moment of their append.
    bool takeAppend();
    void releaseAppend();

    const DbfFile& table_;
    bool shared_;
    DbfLockLayout layout_;
    std::set<std::uint32_t> records_;
    bool fileLocked_ = false;
};

// The append lock of a table for the moment of one append: taken when made
// (one brief wait), released when it goes however the append ends.
class AppendLock {
public:
    explicit AppendLock(RecordLocks& locks) : locks_(locks), held_(locks.takeAppend()) {}
    ~AppendLock()
    {
        if (held_)
            locks_.releaseAppend();
    }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

    // Whether the lock was granted.
    bool held() const { return held_; }

private:
    RecordLocks& locks_;
    bool held_;
};

} // namespace vz::table
