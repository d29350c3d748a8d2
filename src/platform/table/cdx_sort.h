#pragma once
// Index order for a bulk build: by key bytes, then record number, without
// repeated entries.
#include "platform/table/index_types.h"

namespace vz::table {

void sortKeys(KeyBlock& keys);

} // namespace vz::table
