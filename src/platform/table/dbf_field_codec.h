#pragma once
// The stored text of one DBF field and the value it holds: C raw bytes padded
// with blanks, N right-aligned text with the field's decimals, D "yyyymmdd" or
// blanks, L "T"/"F"/"?", M the block number of the memo.
#include "platform/table/field_def.h"
#include "platform/table/value.h"

#include <cstdint>
#include <string_view>

namespace vz::table {

// C, N, D and L fields (M fields are read through the memo file).
Value decodeField(const FieldDef& field, std::string_view stored);
// Writes field.length bytes at out. Throws TableError(Usage) for a value of the
// wrong type or a number too wide for the field.
void encodeField(const FieldDef& field, const Value& value, char* out);

// A memo field's block number; 0 when blank or not a number.
std::uint32_t decodeMemoBlock(std::string_view stored);
void encodeMemoBlock(std::uint32_t block, int length, char* out);

// The number at the given scale (more decimals are rounded, fewer padded).
Decimal atScale(const Decimal& number, int scale);

} // namespace vz::table
