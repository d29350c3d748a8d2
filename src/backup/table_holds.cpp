/*
 * Holds the table engine's open lock on each existing file of a list and keeps every opened handle
 * in held_ until release or the next take, all in one mode.
 */
#include "backup/table_holds.h"

#include "platform/io/lock.h"
#include "platform/table/table_error.h"

#include <system_error>

namespace vz::backup {

bool TableHolds::take(const std::vector<std::filesystem::path>& tables, Mode mode)
{
    // Earlier holds are dropped first, and each failing path releases again, so a failed take
    // holds nothing.
    release();
    for (const std::filesystem::path& path : tables) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        io::FileHandle file;
        try {
            file = io::FileHandle::open(path);
        } catch (const table::TableError&) {
            // A file that cannot be opened is skipped under a shared hold, but fails an exclusive
            // one.
            if (mode == Mode::Shared)
                continue; // not to be read: the copy leaves it out
            release();
            return false;
        }
        if (!io::tryOpenLock(file.fd(), mode == Mode::Exclusive)) {
            release();
            return false;
        }
        held_.push_back(std::move(file));
    }
    return true;
}

} // namespace vz::backup
