#pragma once
// What a filter says of a date field: the conditions "field op value" joined
// by .and. at the top of the filter whose value depends on no field (a
// literal, a memory variable, arithmetic on them). A walk in an order whose key
// begins with that date can then start at the first day the filter may accept
// and stop after the last, instead of reading every record to refuse it.
#include "platform/table/dbf_file.h"
#include "platform/table/expression_name_slot.h"
#include "platform/table/expression_node.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vz::table {

// Days first..last, both included; an end left open is std::nullopt.
struct DaySpan {
    std::optional<Date> first, last;
};

class FilterDates {
public:
    // The conditions a filter text sets on the table's date fields;
    // std::nullopt when it sets none (or does not parse).
    static std::optional<FilterDates> fromText(std::string_view text, const DbfFile& table);
    // The days a caller's filter accepts of one field (0-based index).
    static FilterDates fixed(int field, Date first, Date last);

    // The days the filter may accept of the field, its values taken as they
    // stand now (memory variables read afresh). A value that cannot be had,
    // or is no day, bounds nothing: the filter then decides record by record.
    DaySpan span(int field) const;

private:
    struct Condition {
        int field;
        expr::Operator op; // as if the field stood on the left
        const expr::Node* value;
    };
    std::shared_ptr<const expr::Node> root_;
    std::vector<Condition> conditions_;
    mutable std::vector<expr::NameSlot> slots_;
    std::optional<int> fixedField_;
    DaySpan fixedSpan_;
};

} // namespace vz::table
