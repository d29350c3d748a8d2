#include "platform/text/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vz::text {
namespace {

using Wide = __int128;

constexpr Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// value / divisor rounded half away from zero.
Wide divideRounded(Wide value, Wide divisor)
{
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    const Wide quotient = value / divisor;
    const Wide remainder = value % divisor;
    const Wide twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    if (twice >= divisor)
        return value < 0 ? quotient - 1 : quotient + 1;
    return quotient;
}

bool fitsInt64(Wide v)
{
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// A wide mantissa back to a Decimal. Beyond the 64-bit range, decimals are
// given up (rounded) first; a value too large even without decimals saturates
// rather than wrapping around.
Decimal narrow(Wide units, int scale)
{
    while (!fitsInt64(units) && scale > 0) {
        units = divideRounded(units, 10);
        --scale;
    }
    // Symmetric bounds, so that negating a saturated value stays defined.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    if (!fitsInt64(units) || units == std::numeric_limits<std::int64_t>::min())
        units = units < 0 ? -kLargest : kLargest;
    return Decimal(static_cast<std::int64_t>(units), scale);
}

Wide scaledTo(const Decimal& d, int scale) { return Wide(d.units()) * pow10(scale - d.scale()); }

} // namespace

Decimal::Decimal(std::int64_t units, int scale) : units_(units), scale_(scale)
{
    // Keep the value when the scale is out of range: round off the decimals
    // beyond kMaxScale, or multiply out a negative scale.
    if (scale_ > kMaxScale || scale_ < 0)
        *this = scale_ > kMaxScale ? narrow(divideRounded(units, pow10(scale_ - kMaxScale)), kMaxScale)
                                   : narrow(Wide(units) * pow10(std::min(-scale_, 18)), 0);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    if (!std::isfinite(value))
        return Decimal();
    // Through the shortest decimal text of the double (15 significant digits),
    // so that 1.005 rounds as the 1.005 it was typed as, not as 1.00499999...
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const auto parsed = parse(buffer);
    if (!parsed) // exponent form: beyond any amount this system holds
        return narrow(Wide(std::llround(std::clamp(value, -9.2e18, 9.2e18))), 0).rounded(scale);
    return parsed->rounded(scale);
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Wide units = 0;
    int scale = 0;
    int digits = 0;
    bool afterPoint = false;
    for (char c : text) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        ++digits;
        if (afterPoint && scale == kMaxScale + 1)
            continue; // beyond the rounding digit
        if (units > pow10(30))
            return std::nullopt; // far beyond any value this type holds
        units = units * 10 + (c - '0');
        if (afterPoint)
            ++scale;
    }
    if (digits == 0)
        return std::nullopt;
    if (scale > kMaxScale) {
        units = divideRounded(units, 10);
        scale = kMaxScale;
    }
    return narrow(negative ? -units : units, scale);
}

std::int64_t Decimal::cents() const
{
    const Wide cents = scale_ >= 2 ? divideRounded(units_, pow10(scale_ - 2)) : Wide(units_) * pow10(2 - scale_);
    return narrow(cents, 0).units();
}

Decimal Decimal::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (decimals >= scale_)
        return narrow(scaledTo(*this, decimals), decimals);
    return narrow(divideRounded(units_, pow10(scale_ - decimals)), decimals);
}

double Decimal::toDouble() const { return static_cast<double>(units_) / static_cast<double>(pow10(scale_)); }

std::string Decimal::toString() const
{
    // Digits from the right into a buffer: units_ fits 19 digits, the scale
    // adds at most the leading "0." and its zeros.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* at = end;
    std::uint64_t magnitude = units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    for (int place = 0; magnitude > 0 || place <= scale_; ++place) {
        if (place == scale_ && scale_ > 0)
            *--at = '.';
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (units_ < 0)
        *--at = '-';
    return std::string(at, end);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int scale = std::max(scale_, o.scale_);
    return narrow(scaledTo(*this, scale) + scaledTo(o, scale), scale);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    const int scale = std::max(scale_, o.scale_);
    return narrow(scaledTo(*this, scale) - scaledTo(o, scale), scale);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    const Wide product = Wide(units_) * Wide(o.units_);
    const int scale = scale_ + o.scale_;
    if (scale <= kMaxScale)
        return narrow(product, scale);
    return narrow(divideRounded(product, pow10(scale - kMaxScale)), kMaxScale);
}

Decimal Decimal::operator/(const Decimal& o) const
{
    if (o.units_ == 0)
        return Decimal();
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b; carried to kMaxScale decimals.
    const Wide numerator = Wide(units_) * pow10(kMaxScale + o.scale_);
    const Wide denominator = Wide(o.units_) * pow10(scale_);
    return narrow(divideRounded(numerator, denominator), kMaxScale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const int scale = std::max(scale_, o.scale_);
    const Wide a = scaledTo(*this, scale);
    const Wide b = scaledTo(o, scale);
    return a < b ? std::strong_ordering::less : a > b ? std::strong_ordering::greater : std::strong_ordering::equal;
}

} // namespace vz::text
