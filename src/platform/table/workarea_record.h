#pragma once
// The fields of one record buffer as values, for reads, keys and filters.
#include "platform/table/dbf_file.h"
#include "platform/table/field_source.h"

#include <string_view>

namespace vz::table {

class RecordView : public FieldSource {
public:
    RecordView(const DbfFile& table, std::string_view record) : table_(table), record_(record) {}

    void setRecord(std::string_view record) { record_ = record; }
    bool deleted() const { return !record_.empty() && record_[0] == '*'; }
    // Field by 0-based index; memo fields read their text from the memo file.
    Value value(int index) const;

    std::optional<Value> field(std::string_view upperName) const override;
    std::uint64_t layoutId() const override { return table_.layoutId(); }
    std::optional<std::size_t> fieldPosition(std::string_view upperName) const override;
    Value fieldAt(std::size_t position) const override { return value(static_cast<int>(position)); }

private:
    const DbfFile& table_;
    std::string_view record_;
};

} // namespace vz::table
