#pragma once
// One register (companies, accounts, history texts) as its maintenance screen
// sees it: the table, the fields its code and name live in, and the texts of
// its searches. The code and name part is the register's lookup description,
// so the screen's searches and the lookups' share one implementation.
#include "data/table_defs.h"
#include "registers/lookup.h"

#include <QString>

namespace vz::registers {

struct RegisterDef {
    const data::TableDef& table; // file, alias and tags
    // alias, code and name fields with their widths, the order names of the
    // order box, and the code search's prompt and miss message.
    LookupDef fields;
};

} // namespace vz::registers
