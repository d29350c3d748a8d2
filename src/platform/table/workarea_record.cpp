/*
 * Turns one record buffer of a DBF table into values, by 0-based field index or by upper-case
 * name. The record bytes are only viewed, so the buffer must stay alive while values are read from
 * it.
 */
#include "platform/table/workarea_record.h"

#include "platform/table/dbf_field_codec.h"
#include "platform/table/table_error.h"

namespace vz::table {

Value RecordView::value(int index) const
{
    const FieldDef& def = table_.fields()[static_cast<std::size_t>(index)];
    const auto stored = record_.substr(table_.fieldOffset(index), static_cast<std::size_t>(def.length));
    // A memo field stores a block number, and its text comes from the memo file. A table without a
    // memo file gives an empty text.
    if (def.type == 'M') {
        const FptFile* memo = table_.memo();
        return Value(memo ? memo->read(decodeMemoBlock(stored)) : std::string());
    }
    try {
        return decodeField(def, stored);
    } catch (const TableError& e) {
        // A decode error is thrown again with the table's path in front of its message.
        throw TableError(e.kind(), table_.path().string() + ": " + e.what(), table_.path());
    }
}

std::optional<Value> RecordView::field(std::string_view upperName) const
{
    // An unknown name gives no value rather than an error.
    const auto index = table_.fieldIndex(upperName);
    if (!index)
        return std::nullopt;
    return value(*index);
}

std::optional<std::size_t> RecordView::fieldPosition(std::string_view upperName) const
{
    const auto index = table_.fieldIndex(upperName);
    if (!index)
        return std::nullopt;
    return static_cast<std::size_t>(*index);
}

} // namespace vz::table
