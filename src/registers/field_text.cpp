#include "registers/field_text.h"

#include "platform/text/codepage.h"

namespace vz::registers {

table::Value characterValue(const QString& text) { return table::Value(text::toWindows1252(text)); }

QString fieldText(const table::WorkArea& area, std::string_view field, int width)
{
    // At the end of the table the record read is the blank one.
    return text::fromWindows1252(area.get(field).bytes()).leftJustified(width, QLatin1Char(' '));
}

} // namespace vz::registers
