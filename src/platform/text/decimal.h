#pragma once
// Exact decimal numbers for table values and amounts: an integer mantissa and
// a count of decimal places. Sums of amounts never touch binary floating point.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::text {

class Decimal {
public:
    static constexpr int kMaxScale = 8;

    Decimal() = default; // zero
    Decimal(std::int64_t units, int scale = 0); // units × 10^-scale
    static Decimal fromCents(std::int64_t cents) { return Decimal(cents, 2); }
    // Nearest decimal of the given scale (half away from zero).
    static Decimal fromDouble(double value, int scale);
    // "123", "-1234.5", " 12.30 " (blanks around are ignored); std::nullopt otherwise.
    static std::optional<Decimal> parse(std::string_view text);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    // Rounded half away from zero to two decimals, as integer cents.
    std::int64_t cents() const;
    // Rounded half away from zero to the given number of decimals.
    Decimal rounded(int decimals) const;
    double toDouble() const;
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // Plain text with the decimals of the scale: "-1234.50", "0.05", "7".
    std::string toString() const;

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const; // scale capped at kMaxScale, rounded
    // Division to kMaxScale decimals; a division by zero gives 0.
    Decimal operator/(const Decimal& o) const;
    Decimal operator-() const { return Decimal(-units_, scale_); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    // Numeric comparison: 1.50 == 1.5.
    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace vz::text
