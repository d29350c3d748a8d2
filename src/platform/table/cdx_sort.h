#pragma once
// Index order for a bulk build: by key bytes, then record number, without
// repeated entries.
#include "platform/table/cdx_file.h"

#include <vector>

namespace vz::table {

void sortKeys(std::vector<KeyEntry>& keys);

} // namespace vz::table
