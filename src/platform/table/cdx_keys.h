#pragma once
// Index key encoding shared by the index file and its callers: character keys
// are raw bytes blank-padded to the key length; numbers and dates are 8-byte
// big-endian doubles with the sign bit flipped (every bit for negatives), so
// plain byte order is numeric order. A date is its Julian day number; the
// empty date is 0x80 followed by zeros.
#include "platform/table/index_types.h"
#include "platform/table/value.h"

#include <string>
#include <string_view>

namespace vz::table {

inline constexpr int kNumericKeyLength = 8;

// The key type an expression result indexes as (Nil and Logical: Character).
KeyType keyTypeOf(const Value& value);
// Exactly keyLength bytes (8 for numbers and dates, whatever keyLength says).
std::string encodeKey(const Value& value, KeyType type, int keyLength);
std::string encodeNumberKey(double number);
std::string encodeDateKey(const Date& date);
// The byte that trailing key bytes compress away: blank or zero.
char keyFiller(KeyType type);

// Inverses; the key must hold 8 bytes (else 0 / the empty date).
double decodeNumberKey(std::string_view key);
Date decodeDateKey(std::string_view key);

} // namespace vz::table
