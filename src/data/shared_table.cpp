#include "data/shared_table.h"

#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"

namespace vz::data {

table::WorkArea* openSharedWithIndex(const TableDef& def, const Folders& folders)
{
    const std::filesystem::path path = tableFile(def, folders, ".DBF");
    table::WorkArea* area = table::use(path, def.alias, table::OpenMode::Shared);
    if (!area)
        return nullptr;
    // The open attaches the index file when it is there; adding it again
    // insists on it.
    area->ordListClear();
    area->ordListAdd(table::structuralIndexPath(path));
    area->ordSetFocus(1);
    return area;
}

} // namespace vz::data
