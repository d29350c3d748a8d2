#include "platform/text/date_text.h"

#include <QStringList>
#include <algorithm>

namespace vz::text {
namespace {

// A run of ASCII digits (blanks around it allowed) as a number with its digit
// count; std::nullopt for anything else or for no digits.
struct Number {
    int value;
    int digits;
};

std::optional<Number> readNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return Number{value, static_cast<int>(text.size())};
}

std::optional<Date> fromParts(std::optional<Number> day, std::optional<Number> month, std::optional<Number> year)
{
    if (!day || !month || !year || day->digits > 2 || month->digits > 2)
        return std::nullopt;
    int fullYear = 0;
    if (year->digits <= 2)
        fullYear = expandTwoDigitYear(year->value);
    else if (year->digits == 4)
        fullYear = year->value;
    else
        return std::nullopt;
    return Date::fromYmd(fullYear, month->value, day->value);
}

} // namespace

int expandTwoDigitYear(int year)
{
    const int century = kEpochYear / 100 * 100;
    return year >= kEpochYear % 100 ? century + year : century + 100 + year;
}

QString formatDate(const Date& date)
{
    if (date.isEmpty())
        return QStringLiteral("  /  /    ");
    const int day = date.day();
    const int month = date.month();
    const int year = date.year();
    if (year < 0 || year > 9999)
        return QStringLiteral("%1/%2/%3")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(year, 4, 10, QLatin1Char('0'));
    // Written digit by digit: reports and browses format a date per row.
    const char16_t text[10] = {
        char16_t(u'0' + day / 10),          char16_t(u'0' + day % 10),        u'/',
        char16_t(u'0' + month / 10),        char16_t(u'0' + month % 10),      u'/',
        char16_t(u'0' + year / 1000),       char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10),
    };
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

std::optional<Date> parseDateText(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return Date();
    if (trimmed.contains(u'/')) {
        const QStringList parts = text.toString().split(u'/');
        if (parts.size() != 3)
            return std::nullopt;
        if (parts[0].trimmed().isEmpty() && parts[1].trimmed().isEmpty() && parts[2].trimmed().isEmpty())
            return Date();
        return fromParts(readNumber(parts[0]), readNumber(parts[1]), readNumber(parts[2]));
    }
    const bool allDigits = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!allDigits || (trimmed.size() != 6 && trimmed.size() != 8))
        return std::nullopt;
    const QStringView digits(trimmed);
    return fromParts(readNumber(digits.sliced(0, 2)), readNumber(digits.sliced(2, 2)), readNumber(digits.sliced(4)));
}

} // namespace vz::text
