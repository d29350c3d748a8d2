#include "platform/text/date.h"

#include <cstdio>

namespace vz::text {
namespace {

struct Ymd {
    int year, month, day;
};

// Gregorian calendar to Julian day number and back (integer arithmetic,
// valid for every day from year 1 on).
std::int64_t toJulian(int y, int m, int d)
{
    const std::int64_t a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

Ymd fromJulianDay(std::int64_t j)
{
    std::int64_t l = j + 68569;
    const std::int64_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int64_t k = 80 * l / 2447;
    const std::int64_t day = l - 2447 * k / 80;
    l = k / 11;
    const std::int64_t month = k + 2 - 12 * l;
    const std::int64_t year = 100 * (n - 49) + i + l;
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The days a date can hold: 01/01/0001 to 31/12/9999 (four-digit DTOS years).
const std::int64_t kFirstDay = toJulian(1, 1, 1);
const std::int64_t kLastDay = toJulian(9999, 12, 31);

} // namespace

std::optional<Date> Date::fromYmd(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return Date(toJulian(year, month, day));
}

Date Date::fromJulian(std::int64_t julianDay)
{
    // Outside the four-digit years there is no day to give: the empty date.
    if (julianDay < kFirstDay || julianDay > kLastDay)
        return Date();
    return Date(julianDay);
}

std::optional<Date> Date::fromDtos(std::string_view text)
{
    // Eight digits first: index builds and filters read every stored date here.
    if (text.size() == 8) {
        unsigned digit[8];
        bool digits = true;
        for (std::size_t i = 0; i < 8; ++i) {
            digit[i] = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
            digits &= digit[i] <= 9;
        }
        if (digits)
            return fromYmd(static_cast<int>(digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3]),
                           static_cast<int>(digit[4] * 10 + digit[5]), static_cast<int>(digit[6] * 10 + digit[7]));
    }
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return Date();
    return std::nullopt;
}

int Date::year() const { return isEmpty() ? 0 : fromJulianDay(julian_).year; }
int Date::month() const { return isEmpty() ? 0 : fromJulianDay(julian_).month; }
int Date::day() const { return isEmpty() ? 0 : fromJulianDay(julian_).day; }

std::string Date::dtos() const
{
    if (isEmpty())
        return std::string(8, ' ');
    // Digits written directly: keys and stored dates ask for this per record.
    const Ymd d = fromJulianDay(julian_);
    if (d.year < 0 || d.year > 9999) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", d.year, d.month, d.day);
        return buffer;
    }
    std::string text(8, '0');
    const auto put = [&text](int value, std::size_t end, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i, value /= 10)
            text[end - 1 - i] = static_cast<char>('0' + value % 10);
    };
    put(d.year, 4, 4);
    put(d.month, 6, 2);
    put(d.day, 8, 2);
    return text;
}

Date Date::addDays(std::int64_t days) const { return isEmpty() ? Date() : fromJulian(julian_ + days); }

} // namespace vz::text
