#pragma once
// Opens held on table files: exclusive on those about to be replaced, so that
// no other station has one open while it is swapped; shared on those being
// copied, so that no station packs, rebuilds or closes a period on one (the
// engine's exclusive open) while it is read. The open lock is the table
// engine's own, taken on the file whatever its contents (a damaged table can
// be replaced or copied too).
#include "platform/io/file_handle.h"

#include <filesystem>
#include <vector>

namespace vz::backup {

class TableHolds {
public:
    enum class Mode { Shared, Exclusive };

    // Takes every table file; false, holding none, when another process has
    // one open in a way that conflicts (any open, for an exclusive hold; an
    // exclusive open, for a shared one). Files that do not exist need no hold.
    bool take(const std::vector<std::filesystem::path>& tables, Mode mode);
    void release() { held_.clear(); }

private:
    std::vector<io::FileHandle> held_;
};

} // namespace vz::backup
