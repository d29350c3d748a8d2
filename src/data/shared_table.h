#pragma once
// Opening a table to work on it beside the other stations: shared, under its
// alias, with its own index file.
#include "data/table_paths.h"

#include <filesystem>
#include <string>

namespace vz::table {
class WorkArea;
}

namespace vz::data {

// Opens the table shared in the lowest free work area under its alias, with
// its own index file in order 1. nullptr, with NETERR set, when another
// process holds the table exclusively; throws table::TableError when the
// index file is missing, so no work runs on a table without its orders.
table::WorkArea* openSharedWithIndex(const TableDef& def, const Folders& folders);

// The same for a table file under an alias, in work area `area` (closing what
// it held), or in the lowest free one when `area` is 0.
table::WorkArea* openSharedWithIndex(const std::filesystem::path& dbf, const std::string& alias, int area = 0);

// The same in work area `area`, the alias first let go wherever it was open:
// a feature run again over the tables the last one left open finds its
// areas as it wants them.
table::WorkArea* openSharedInArea(const std::filesystem::path& dbf, const std::string& alias, int area);

} // namespace vz::data
