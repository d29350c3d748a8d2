/*
 * Converts between the fixed-width stored text of DBF fields and typed Values, and between memo
 * fields and their block numbers. Numbers pass through Decimal. unitsAt brings a number to the
 * field's decimals as a 64-bit mantissa, and numberText renders that mantissa and checks its
 * width. decodeField and encodeField both lean on these, so a stored number always reads back at
 * the field's own scale. Every failure throws TableError through refuse: Usage for a value a
 * caller supplied, and Corrupt for stored text that no mantissa at the field's decimals can hold.
 */
#include "platform/table/dbf_field_codec.h"

#include "platform/table/table_error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace vz::table {
namespace {

// Strips blanks and NUL bytes from both ends, so blank-padded or zero-filled field text reads as
// its contents alone; text that is all padding becomes empty.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

// Every refusal names the field first. The kind defaults to Usage, and decodeField passes Corrupt
// when the fault lies in stored data.
[[noreturn]] void refuse(const FieldDef& field, const std::string& what,
                         TableError::Kind kind = TableError::Kind::Usage)
{
    throw TableError(kind, "field " + field.name + ": " + what);
}

// Every number of at most 18 digits is a 64-bit mantissa at any scale.
constexpr int kMaxNumericDigits = 18;

// Renders the layout as type(length,decimals), for example N(10,0), for use in messages.
std::string layoutName(const FieldDef& field)
{
    return std::string(1, field.type) + "(" + std::to_string(field.length) + "," + std::to_string(field.decimals) + ")";
}

// The number's mantissa at `decimals` places (more decimals rounded half away
// from zero); std::nullopt when it passes the 64-bit range.
std::optional<std::int64_t> unitsAt(const Decimal& number, int decimals)
{
    // With at least as many decimals as wanted, rounding does the work: 1.235 at 2 decimals rounds
    // half away from zero to 1.24, which is 124 units.
    if (number.scale() >= decimals)
        return number.rounded(decimals).units();
    // Otherwise the mantissa is scaled up one power of ten per missing decimal: 12.5 (125 units,
    // scale 1) at 3 decimals becomes 12500. Any step that overflows int64 gives std::nullopt.
    std::int64_t units = number.units();
    for (int s = number.scale(); s < decimals; ++s)
        if (__builtin_mul_overflow(units, 10, &units))
            return std::nullopt;
    return units;
}

// Right-aligned digits of a number at the field's decimals; std::nullopt when
// the number does not fit the field.
std::optional<std::string> numberText(const FieldDef& field, const Decimal& number)
{
    // The width test is on the rendered text, so the point and any sign count. N(5,2) takes 99.99
    // (five characters) but refuses 100.00 (six).
    const auto units = unitsAt(number, field.decimals);
    if (!units)
        return std::nullopt;
    std::string text = Decimal(*units, field.decimals).toString();
    if (text.size() > static_cast<std::size_t>(field.length))
        return std::nullopt;
    return text;
}

// Decimal::parse() gives a number past the 64-bit range at its bound.
bool atTheBound(const Decimal& number)
{
    // Both signs are checked because parse clips in either direction. A number that lands exactly
    // on a bound is treated as overflowed rather than scaled.
    return number.units() == std::numeric_limits<std::int64_t>::max()
           || number.units() == -std::numeric_limits<std::int64_t>::max();
}

} // namespace

std::optional<std::string> numericLayoutRefusal(const FieldDef& field)
{
    // digits counts digit positions only, because the point takes one byte when there are
    // decimals. N(10,0) has 10 digits and passes. N(20,0) has 20 and is refused. N(3,2) is refused
    // because 2 > 3 - 2: no byte is left for a digit before the point.
    const int digits = field.length - (field.decimals > 0 ? 1 : 0);
    if (field.length >= 1 && field.decimals >= 0 && field.decimals <= Decimal::kMaxScale
        && (field.decimals == 0 || field.decimals <= field.length - 2) && digits <= kMaxNumericDigits)
        return std::nullopt;
    return layoutName(field) + " is beyond the numbers this engine keeps exactly (at most "
           + std::to_string(kMaxNumericDigits) + " digits, up to " + std::to_string(Decimal::kMaxScale)
           + " of them decimals, a digit before the point)";
}

Value decodeField(const FieldDef& field, std::string_view stored)
{
    switch (field.type) {
    case 'C':
        // C values keep their raw bytes, trailing blanks included.
        return Value(std::string(stored));
    case 'N':
    case 'F': {
        // Blank text reads as zero at the field's scale, so a blank N(8,2) decodes like 0.00.
        const auto text = trimmed(stored);
        if (text.empty())
            return Value(Decimal(0, field.decimals));
        const auto number = Decimal::parse(text);
        if (!number) // not a number: read as zero, as the other engines do
            return Value(Decimal(0, field.decimals));
        // A stored number with more decimals than the field is rounded to them. A number that
        // needs more than 64 bits at the field's scale, or that parse clipped to its bound, throws
        // Corrupt.
        const auto units = atTheBound(*number) ? std::nullopt : unitsAt(*number, field.decimals);
        if (!units)
            refuse(field, "the stored number " + std::string(text) + " is beyond " + layoutName(field),
                   TableError::Kind::Corrupt);
        return Value(Decimal(*units, field.decimals));
    }
    case 'D': {
        // A blank or unparsable date becomes an empty Date rather than an error.
        const auto date = Date::fromDtos(stored);
        return Value(date ? *date : Date());
    }
    case 'L':
        // Only T, t, Y or y in the first byte reads as true; F, ?, a blank and an empty field all
        // read as false.
        return Value(!stored.empty() && std::strchr("TtYy", stored[0]) != nullptr && stored[0] != '\0');
    default:
        return Value(std::string(stored));
    }
}

void encodeField(const FieldDef& field, const Value& value, char* out)
{
    const auto length = static_cast<std::size_t>(field.length);
    switch (field.type) {
    case 'C': {
        if (value.type() != ValueType::Character)
            refuse(field, "a text value is expected");
        const auto& bytes = value.bytes();
        // Longer text is cut to the field width and shorter text is padded with blanks, so exactly
        // length bytes are written.
        const std::size_t n = std::min(length, bytes.size());
        std::memcpy(out, bytes.data(), n);
        std::memset(out + n, ' ', length - n);
        return;
    }
    case 'N':
    case 'F': {
        if (value.type() != ValueType::Numeric)
            refuse(field, "a number is expected");
        // numberText has already rounded to the field's decimals and checked the width, so length
        // - size cannot underflow; the digits go right-aligned after leading blanks.
        const auto text = numberText(field, value.decimal());
        if (!text)
            refuse(field, "the number " + value.decimal().toString() + " does not fit " + layoutName(field));
        std::memset(out, ' ', length - text->size());
        std::memcpy(out + (length - text->size()), text->data(), text->size());
        return;
    }
    case 'D': {
        if (value.type() != ValueType::Date)
            refuse(field, "a date is expected");
        // The date text goes left-aligned over blanks and is cut to the field width.
        const std::string text = value.date().dtos();
        std::memset(out, ' ', length);
        std::memcpy(out, text.data(), std::min(length, text.size()));
        return;
    }
    case 'L':
        if (value.type() != ValueType::Logical)
            refuse(field, "a logical value is expected");
        // The first byte holds T or F, and any further bytes are blanks.
        std::memset(out, ' ', length);
        out[0] = value.logical() ? 'T' : 'F';
        return;
    default:
        // M and unknown types have no plain encoding; memo fields are written through
        // encodeMemoBlock.
        refuse(field, "cannot be written as a plain value");
    }
}

std::uint32_t decodeMemoBlock(std::string_view stored)
{
    // Any non-digit gives 0, an inner blank or sign included. So does a value past 32 bits, which
    // is checked after each digit so the 64-bit accumulator cannot overflow.
    const auto text = trimmed(stored);
    std::uint64_t block = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        block = block * 10 + static_cast<unsigned>(c - '0');
        if (block > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<std::uint32_t>(block);
}

void encodeMemoBlock(std::uint32_t block, int length, char* out)
{
    const auto n = static_cast<std::size_t>(length);
    std::memset(out, ' ', n);
    // Block 0 is written as all blanks, which decodeMemoBlock reads back as 0. A number wider than
    // the field also leaves the field blank.
    if (block == 0)
        return;
    const std::string text = std::to_string(block);
    if (text.size() <= n)
        std::memcpy(out + (n - text.size()), text.data(), text.size());
}

} // namespace vz::table
