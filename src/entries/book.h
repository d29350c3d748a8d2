#pragma once
// The movement screen's tables: the company's cash book (alias cai) with the
// history texts, the company register and the accounts, opened shared in work
// areas 1 to 4, which the book reports reopen and rely on.
#include "platform/text/date.h"
#include "registers/field_text.h"

#include <QString>

namespace vz::registers {
struct LookupDef;
}

namespace vz::entries {

// Orders of the cash book.
inline constexpr int kOrderDate = 1;        // livcai1 "datamov"
inline constexpr int kOrderDateType = 2;    // livcai2 "dtos(datamov)+tipomov"
inline constexpr int kOrderHistoryCode = 3; // livcai3 "codihis"

// Closes every table, then opens LIVCAIXA (cai), HISTORIC (his), SEMPRE06
// (emp) and CONTAS (con) shared, each in order 1 with its own index file, and
// leaves cai selected on its first entry in date order. False, with all
// tables closed, when another process holds one of them exclusively.
bool openBookTables();

// The cash book's work area, made current; throws table::TableError when it
// is not open.
table::WorkArea& selectBook();

// Today by the program's clock (DAT_HOJE).
text::Date today();

// The name of a code in a register (his or con), sought in order 1, which
// stays active on the record found; blanks as wide as the name when the code
// is missing.
QString registerName(const registers::LookupDef& def, const QString& code);

// The movement screen reads character fields as the registers do.
using registers::fieldText;

} // namespace vz::entries
