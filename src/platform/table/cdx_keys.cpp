/*
 * Turns expression values into fixed-length keys whose plain byte order is their sort order, and
 * turns number and date keys back into values. Numbers and dates share one order-preserving
 * transform of the double's bits. Character values are cut or blank-padded to the key length.
 */
#include "platform/table/cdx_keys.h"

#include "platform/table/byte_order.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vz::table {

KeyType keyTypeOf(const Value& value)
{
    switch (value.type()) {
    case ValueType::Numeric: return KeyType::Numeric;
    case ValueType::Date: return KeyType::Date;
    default: return KeyType::Character;
    }
}

std::string encodeNumberKey(double number)
{
    // Negative zero has its sign bit set and would encode below +0; the assignment stores +0.
    if (number == 0.0)
        number = 0.0; // -0 sorts with +0
    auto bits = std::bit_cast<std::uint64_t>(number);
    // Example: 1.0 (0x3FF0000000000000) becomes 0xBFF0000000000000. -1.0 (0xBFF0000000000000)
    // becomes 0x400FFFFFFFFFFFFF, which is lower. A larger negative magnitude means larger bits,
    // so its complement is smaller.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    std::string key(kNumericKeyLength, '\0');
    writeBigEndian(key.data(), bits, kNumericKeyLength);
    return key;
}

double decodeNumberKey(std::string_view key)
{
    if (key.size() != kNumericKeyLength)
        return 0.0;
    auto bits = readBigEndian<std::uint64_t>(key.data(), kNumericKeyLength);
    // A set high bit means the value was non-negative, so the bit is cleared; otherwise the
    // complement restores it.
    bits = (bits & 0x8000000000000000ULL) ? (bits & ~0x8000000000000000ULL) : ~bits;
    return std::bit_cast<double>(bits);
}

std::string encodeDateKey(const Date& date)
{
    // The empty date has Julian day 0, which encodes as 0x80 and zeros.
    return encodeNumberKey(static_cast<double>(date.julian()));
}

Date decodeDateKey(std::string_view key)
{
    // The cast truncates toward zero.
    return Date::fromJulian(static_cast<std::int64_t>(decodeNumberKey(key)));
}

char keyFiller(KeyType type)
{
    return type == KeyType::Character ? ' ' : '\0';
}

std::string encodeKey(const Value& value, KeyType type, int keyLength)
{
    switch (type) {
    // Numeric keys go through the decimal's double, so they carry only a double's precision.
    case KeyType::Numeric: return encodeNumberKey(value.decimal().toDouble());
    case KeyType::Date: return encodeDateKey(value.date());
    case KeyType::Character: break;
    }
    // A negative key length counts as 0. Example: "AB" at key length 4 becomes "AB  ", and
    // "ABCDEF" becomes "ABCD".
    std::string key = value.bytes().substr(0, static_cast<std::size_t>(std::max(keyLength, 0)));
    key.resize(static_cast<std::size_t>(std::max(keyLength, 0)), ' ');
    return key;
}

} // namespace vz::table
