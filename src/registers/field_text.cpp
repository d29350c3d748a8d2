#include "registers/field_text.h"

#include "platform/text/codepage.h"

namespace vz::registers {

table::Value characterValue(const QString& text) { return table::Value(text::toWindows1252(text)); }

QString fieldText(const table::WorkArea& area, std::string_view field, int width)
{
    // At the end of the table the record read is the blank one.
    return text::fromWindows1252(area.get(field).bytes()).leftJustified(width, QLatin1Char(' '));
}

QString zeroFilled(const QString& code, int width)
{
    qsizetype i = 0;
    while (i < code.size() && code[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    for (; i < code.size() && code[i].isDigit() && code[i].unicode() < 128; ++i)
        digits += code[i];
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace vz::registers
