#pragma once
// Calendar dates as the tables and screens hold them: a day, or the empty date,
// which is a value of its own (blank on screen, eight blanks in DTOS, 0x80
// followed by zeros in an index key).
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::text {

class Date {
public:
    Date() = default; // the empty date

    // A valid calendar day; std::nullopt for an impossible one (31/02/2020).
    static std::optional<Date> fromYmd(int year, int month, int day);
    // Julian day number (2451545 is 01/01/2000); 0 gives the empty date.
    static Date fromJulian(std::int64_t julianDay);
    // "yyyymmdd"; eight blanks (or an empty text) give the empty date,
    // anything else that is not a valid day gives std::nullopt.
    static std::optional<Date> fromDtos(std::string_view text);

    bool isEmpty() const { return julian_ == 0; }
    std::int64_t julian() const { return julian_; } // 0 for the empty date
    int year() const;  // 0 for the empty date
    int month() const; // 0 for the empty date
    int day() const;   // 0 for the empty date

    // "yyyymmdd", or eight blanks for the empty date.
    std::string dtos() const;
    Date addDays(std::int64_t days) const; // the empty date stays empty

    auto operator<=>(const Date&) const = default; // the empty date sorts first

private:
    explicit Date(std::int64_t julian) : julian_(julian) {}
    std::int64_t julian_ = 0;
};

} // namespace vz::text
