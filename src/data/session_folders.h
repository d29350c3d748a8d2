#pragma once
// The session's data folder (TMAE) and company folder (TEMP) as the Folders
// the table routines build their paths from.
#include "data/table_paths.h"

namespace vz::data {

Folders sessionFolders();

} // namespace vz::data
