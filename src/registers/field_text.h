#pragma once
// Character fields on the Qt side: the tables hold Windows-1252 bytes, the
// screens and lookups work in QString.
#include "platform/table/workarea.h"

#include <QString>

#include <string_view>

namespace vz::registers {

// A text as a character value, for seeks and field writes.
table::Value characterValue(const QString& text);

// A character field of the current record as the screen shows it: as stored
// (trailing blanks kept, blanks at the end of the table), padded to `width`.
QString fieldText(const table::WorkArea& area, std::string_view field, int width = 0);

// "5" or " 5" in a two-wide buffer becomes "05": the numeric value of the
// text (leading blanks, then digits) written with leading zeros to the width.
QString zeroFilled(const QString& code, int width);

} // namespace vz::registers
