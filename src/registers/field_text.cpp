#include "registers/field_text.h"

#include "platform/text/codepage.h"

namespace vz::registers {

table::Value characterValue(const QString& text) { return table::Value(text::toWindows1252(text)); }

QString fieldText(const table::WorkArea& area, const std::string& field, int width)
{
    const QString value = area.eof() ? QString() : text::fromWindows1252(area.get(field).bytes());
    return value.leftJustified(width, QLatin1Char(' '));
}

} // namespace vz::registers
