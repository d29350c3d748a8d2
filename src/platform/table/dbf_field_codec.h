#pragma once
// The stored text of one DBF field and the value it holds: C raw bytes padded
// with blanks, N right-aligned text with the field's decimals, D "yyyymmdd" or
// blanks, L "T"/"F"/"?", M the block number of the memo.
#include "platform/table/field_def.h"
#include "platform/table/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::table {

// Why the engine does not take an N or F field of this width and decimals, or
// std::nullopt when it does: it takes the layouts whose every number is a
// Decimal, so that each stores and reads back exactly (at most 18 digits, up
// to Decimal::kMaxScale of them decimals, a digit before the point).
std::optional<std::string> numericLayoutRefusal(const FieldDef& field);

// C, N, D and L fields (M fields are read through the memo file). A stored
// number no Decimal holds at the field's decimals throws TableError(Corrupt).
Value decodeField(const FieldDef& field, std::string_view stored);
// Writes field.length bytes at out. Throws TableError(Usage) for a value of the
// wrong type or a number that does not fit the field, naming both.
void encodeField(const FieldDef& field, const Value& value, char* out);

// A memo field's block number; 0 when blank or not a number.
std::uint32_t decodeMemoBlock(std::string_view stored);
void encodeMemoBlock(std::uint32_t block, int length, char* out);

} // namespace vz::table
