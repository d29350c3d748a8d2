#pragma once
// Exclusive opens held on table files that are about to be replaced, so that
// no other station has one open while it is swapped. The open lock is the
// table engine's own, taken on the file whatever its contents (a damaged
// table can be replaced too).
#include "platform/io/file_handle.h"

#include <filesystem>
#include <vector>

namespace vz::backup {

class TableHolds {
public:
    // Takes every table file exclusively; false, holding none, when another
    // process has one open. Files that do not exist need no hold.
    bool take(const std::vector<std::filesystem::path>& tables);
    void release() { held_.clear(); }

private:
    std::vector<io::FileHandle> held_;
};

} // namespace vz::backup
