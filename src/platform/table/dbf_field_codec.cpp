#include "platform/table/dbf_field_codec.h"

#include "platform/table/table_error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vz::table {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void refuse(const FieldDef& field, const std::string& what)
{
    throw TableError(TableError::Kind::Usage, "field " + field.name + ": " + what);
}

// Right-aligned digits of a number at the field's decimals.
std::string numberText(const FieldDef& field, const Decimal& value)
{
    const Decimal scaled = atScale(value, field.decimals);
    const bool negative = scaled.units() < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled.units())
                                       : static_cast<std::uint64_t>(scaled.units());
    std::string digits = std::to_string(magnitude);
    if (field.decimals > 0) {
        if (digits.size() <= static_cast<std::size_t>(field.decimals))
            digits.insert(0, static_cast<std::size_t>(field.decimals) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(field.decimals), 1, '.');
    }
    if (negative)
        digits.insert(0, 1, '-');
    return digits;
}

} // namespace

Decimal atScale(const Decimal& number, int scale)
{
    const Decimal rounded = number.scale() > scale ? number.rounded(scale) : number;
    std::int64_t units = rounded.units();
    for (int s = rounded.scale(); s < scale; ++s)
        units *= 10;
    return Decimal(units, scale);
}

Value decodeField(const FieldDef& field, std::string_view stored)
{
    switch (field.type) {
    case 'C':
        return Value(std::string(stored));
    case 'N':
    case 'F': {
        const auto text = trimmed(stored);
        if (text.empty())
            return Value(Decimal(0, field.decimals));
        const auto number = Decimal::parse(text);
        return Value(number ? atScale(*number, field.decimals) : Decimal(0, field.decimals));
    }
    case 'D': {
        const auto date = Date::fromDtos(stored);
        return Value(date ? *date : Date());
    }
    case 'L':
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
        const std::size_t n = std::min(length, bytes.size());
        std::memcpy(out, bytes.data(), n);
        std::memset(out + n, ' ', length - n);
        return;
    }
    case 'N':
    case 'F': {
        if (value.type() != ValueType::Numeric)
            refuse(field, "a number is expected");
        const std::string text = numberText(field, value.decimal());
        if (text.size() > length)
            refuse(field, "the number " + text + " does not fit in " + std::to_string(length) + " positions");
        std::memset(out, ' ', length - text.size());
        std::memcpy(out + (length - text.size()), text.data(), text.size());
        return;
    }
    case 'D': {
        if (value.type() != ValueType::Date)
            refuse(field, "a date is expected");
        const std::string text = value.date().dtos();
        std::memset(out, ' ', length);
        std::memcpy(out, text.data(), std::min(length, text.size()));
        return;
    }
    case 'L':
        if (value.type() != ValueType::Logical)
            refuse(field, "a logical value is expected");
        std::memset(out, ' ', length);
        out[0] = value.logical() ? 'T' : 'F';
        return;
    default:
        refuse(field, "cannot be written as a plain value");
    }
}

std::uint32_t decodeMemoBlock(std::string_view stored)
{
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
    if (block == 0)
        return;
    const std::string text = std::to_string(block);
    if (text.size() <= n)
        std::memcpy(out + (n - text.size()), text.data(), text.size());
}

} // namespace vz::table
