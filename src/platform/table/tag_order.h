#pragma once
// One order of a work area: a tag of one of its index files, with the key
// maker of the tag's expression.
#include "platform/table/cdx_file.h"
#include "platform/table/index_types.h"
#include "platform/table/key_maker.h"

namespace vz::table {

struct TagOrder {
    CdxFile* file = nullptr;
    int tag = 0;
    TagInfo info;
    KeyMaker key;
};

} // namespace vz::table
