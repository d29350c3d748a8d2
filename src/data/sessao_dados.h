#pragma once
// The session's data folder (TMAE) and company folder (TEMP) as the Folders
// the table routines build their paths from.
#include "data/caminhos.h"

namespace vz::data {

Folders sessionFolders();

} // namespace vz::data
