// Record and file locks of a shared table.
#include "platform/table/workarea_table.h"

namespace vz::table {

bool TableArea::rlock()
{
    if (!shared_)
        return true;
    if (eof_)
        return false;
    flush();
    if (locks_.fileLocked())
        return true;
    if (!locks_.lockOnly(recno_))
        return false;
    // Under the lock the record is read again: another process may have
    // written it since it was positioned.
    dbf_->readRecord(recno_, record_);
    pending_.forgetKeys();
    entry_.reset();
    return true;
}

void TableArea::unlock()
{
    flush();
    locks_.releaseAll();
}

bool TableArea::flock()
{
    if (!shared_)
        return true;
    flush();
    if (locks_.fileLocked())
        return true;
    if (!locks_.lockFile())
        return false;
    if (!eof_) {
        dbf_->readRecord(recno_, record_);
        pending_.forgetKeys();
        entry_.reset();
    }
    return true;
}

bool TableArea::isLocked(std::uint32_t recno) const
{
    return locks_.holds(recno);
}

} // namespace vz::table
