// Record, file and append locks of a shared table.
#include "platform/table/workarea_table.h"

#include "platform/io/lock.h"

#include <chrono>
#include <thread>

namespace vz::table {

void TableArea::releaseRecordLocks()
{
    for (std::uint32_t recno : lockedRecords_)
        io::unlockRange(dbf_->fd(), locks_.record(recno));
    lockedRecords_.clear();
}

bool TableArea::takeAppendLock()
{
    // Others hold it only for the moment of their append: a short wait.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (io::tryLockRange(dbf_->fd(), locks_.append()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool TableArea::rlock()
{
    if (!shared_)
        return true;
    if (eof_)
        return false;
    flush();
    if (fileLocked_)
        return true;
    const bool held = lockedRecords_.count(recno_) > 0;
    for (auto it = lockedRecords_.begin(); it != lockedRecords_.end();) {
        if (*it == recno_) {
            ++it;
            continue;
        }
        io::unlockRange(dbf_->fd(), locks_.record(*it));
        it = lockedRecords_.erase(it);
    }
    if (!held) {
        if (!io::tryLockRange(dbf_->fd(), locks_.record(recno_)))
            return false;
        lockedRecords_.insert(recno_);
    }
    // Under the lock the record is read again: another process may have
    // written it since it was positioned.
    dbf_->readRecord(recno_, record_);
    keysCaptured_ = false;
    entry_.reset();
    return true;
}

void TableArea::unlock()
{
    flush();
    releaseRecordLocks();
    if (fileLocked_)
        io::unlockRange(dbf_->fd(), locks_.file());
    fileLocked_ = false;
}

bool TableArea::flock()
{
    if (!shared_)
        return true;
    flush();
    if (fileLocked_)
        return true;
    releaseRecordLocks();
    fileLocked_ = io::tryLockRange(dbf_->fd(), locks_.file());
    if (fileLocked_ && !eof_) {
        dbf_->readRecord(recno_, record_);
        keysCaptured_ = false;
        entry_.reset();
    }
    return fileLocked_;
}

bool TableArea::isLocked(std::uint32_t recno) const
{
    return !shared_ || fileLocked_ || lockedRecords_.count(recno) > 0;
}

} // namespace vz::table
