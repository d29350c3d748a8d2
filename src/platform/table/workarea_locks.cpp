// Record and file locks of a shared table.
#include "platform/table/workarea_table.h"

namespace vz::table {

bool TableArea::rlock()
{
    if (!shared_)
        return true;
    if (walk_.eof())
        return false;
    flush();
    if (locks_.fileLocked())
        return true;
    if (!locks_.lockOnly(walk_.recno()))
        return false;
    // Under the lock the record is read again: another process may have
    // written it since it was positioned.
    walk_.readAgain();
    pending_.forgetKeys();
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
    if (!walk_.eof()) {
        walk_.readAgain();
        pending_.forgetKeys();
    }
    return true;
}

bool TableArea::isLocked(std::uint32_t recno) const
{
    return locks_.holds(recno);
}

} // namespace vz::table
