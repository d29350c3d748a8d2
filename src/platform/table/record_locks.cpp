/*
 * Holds this work area's byte-range locks on a table file: record locks, a whole-file lock and an
 * append lock, at ranges a DbfLockLayout gives. Record locks are kept in a set so they can be
 * released; taking the file lock or locking an appended record first lets all record locks go, and
 * while the file lock is held each record request succeeds without locking.
 */
#include "platform/table/record_locks.h"

#include "platform/io/lock.h"

#include <chrono>
#include <thread>

namespace vz::table {

RecordLocks::RecordLocks(const DbfFile& table, bool shared)
    : table_(table), shared_(shared), layout_(false, table.headerLength(), table.recordLength())
{
}

void RecordLocks::useLayout(bool structuralIndex)
{
    // The layout changes only while no lock is held, so each unlock uses the range its lock used.
    if (!records_.empty() || fileLocked_)
        return;
    layout_ = DbfLockLayout(structuralIndex, table_.headerLength(), table_.recordLength());
}

bool RecordLocks::lockOnly(std::uint32_t recno)
{
    if (fileLocked_)
        return true;
    const bool held = records_.count(recno) > 0;
    // Every other record lock is released: holding 3 and 7 and asking for 7 lets 3 go and takes
    // nothing new.
    for (auto it = records_.begin(); it != records_.end();) {
        if (*it == recno) {
            ++it;
            continue;
        }
        io::unlockRange(table_.fd(), layout_.record(*it));
        it = records_.erase(it);
    }
    if (!held) {
        table_.requireWritable();
        // One try without waiting; on refusal the other locks are already gone and false is
        // returned.
        if (!io::tryLockRange(table_.fd(), layout_.record(recno)))
            return false;
        records_.insert(recno);
    }
    return true;
}

bool RecordLocks::lockAppended(std::uint32_t recno)
{
    if (fileLocked_)
        return true;
    releaseRecords();
    table_.requireWritable();
    if (!io::tryLockRange(table_.fd(), layout_.record(recno)))
        return false;
    records_.insert(recno);
    return true;
}

bool RecordLocks::lockFile()
{
    if (fileLocked_)
        return true;
    releaseRecords();
    table_.requireWritable();
    fileLocked_ = io::tryLockRange(table_.fd(), layout_.file());
    return fileLocked_;
}

void RecordLocks::releaseRecords()
{
    for (std::uint32_t recno : records_)
        io::unlockRange(table_.fd(), layout_.record(recno));
    records_.clear();
}

void RecordLocks::releaseAll()
{
    releaseRecords();
    if (fileLocked_)
        io::unlockRange(table_.fd(), layout_.file());
    fileLocked_ = false;
}

bool RecordLocks::takeAppend()
{
    table_.requireWritable();
    // Up to 200 tries 5 ms apart, so it gives up after roughly a second plus the tries' own time.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (io::tryLockRange(table_.fd(), layout_.append()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void RecordLocks::releaseAppend()
{
    io::unlockRange(table_.fd(), layout_.append());
}

} // namespace vz::table
