#include "data/shared_table.h"

#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"

namespace vz::data {

table::WorkArea* openSharedWithIndex(const TableDef& def, const Folders& folders)
{
    return openSharedWithIndex(tableFile(def, folders, ".DBF"), def.alias);
}

table::WorkArea* openSharedWithIndex(const std::filesystem::path& dbf, const std::string& alias, int area)
{
    if (area > 0)
        table::select(area);
    table::WorkArea* opened = table::use(dbf, alias, table::OpenMode::Shared, area == 0);
    if (!opened)
        return nullptr;
    // The open attaches the index file when it is there; adding it again
    // insists on it.
    opened->ordListClear();
    opened->ordListAdd(table::structuralIndexPath(dbf));
    opened->ordSetFocus(1);
    return opened;
}

table::WorkArea* openSharedInArea(const std::filesystem::path& dbf, const std::string& alias, int area)
{
    table::closeArea(alias);
    return openSharedWithIndex(dbf, alias, area);
}

} // namespace vz::data
