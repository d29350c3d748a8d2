/*
 * Finds the date comparisons at the top .and. level of a filter text and turns their other sides
 * into a span of days. fromText parses once, walks the tree with an explicit stack, and records
 * each comparison between a date field and an expression that names no field, mirroring it when
 * the field stands on the right. The conditions point into the parsed tree, which the shared root
 * keeps alive through copies. span evaluates those expressions afresh on each call, with every
 * name resolved as a memory variable, and keeps the tightest ends found.
 */
#include "platform/table/filter_dates.h"

#include "platform/table/expression_error.h"
#include "platform/table/expression_evaluator.h"
#include "platform/table/expression_parser.h"

namespace vz::table {
namespace {

using expr::Operator;

bool isComparison(Operator op)
{
    return op == Operator::Equal || op == Operator::ExactEqual || op == Operator::Less || op == Operator::LessEqual
        || op == Operator::Greater || op == Operator::GreaterEqual;
}

// Swaps the sides of an ordering comparison: "x < D" is kept as "D > x"; equality stays as it is.
Operator mirrored(Operator op)
{
    switch (op) {
    case Operator::Less: return Operator::Greater;
    case Operator::LessEqual: return Operator::GreaterEqual;
    case Operator::Greater: return Operator::Less;
    case Operator::GreaterEqual: return Operator::LessEqual;
    default: return op;
    }
}

// The table's date field a name node stands for (names are fields first).
std::optional<int> dateField(const expr::Node& node, const DbfFile& table)
{
    if (node.kind != expr::Node::Kind::Name)
        return std::nullopt;
    const auto index = table.fieldIndex(node.name);
    if (!index || table.fields()[static_cast<std::size_t>(*index)].type != 'D')
        return std::nullopt;
    return index;
}

bool namesAField(const expr::Node& node, const DbfFile& table)
{
    if (node.kind == expr::Node::Kind::Name && table.fieldIndex(node.name))
        return true;
    // A field name anywhere in the operand, however deep, rules the comparison out, since its
    // value would change from record to record.
    for (const auto& operand : node.operands)
        if (namesAField(*operand, table))
            return true;
    return false;
}

// Every name is looked up among the memory variables.
class NoFields final : public FieldSource {
public:
    std::optional<Value> field(std::string_view) const override { return std::nullopt; }
};

void keepLater(std::optional<Date>& bound, Date day)
{
    if (!bound || day > *bound)
        bound = day;
}

void keepEarlier(std::optional<Date>& bound, Date day)
{
    if (!bound || day < *bound)
        bound = day;
}

} // namespace

std::optional<FilterDates> FilterDates::fromText(std::string_view text, const DbfFile& table)
{
    expr::ParseResult parsed;
    try {
        parsed = expr::parse(text);
    } catch (const ExpressionError&) {
        return std::nullopt;
    }
    FilterDates dates;
    dates.root_ = std::move(parsed.root);
    // One slot per distinct name, as the parser counted them; they are handed to the evaluator in
    // span().
    dates.slots_.resize(parsed.nameCount);
    std::vector<const expr::Node*> pending{dates.root_.get()};
    while (!pending.empty()) {
        const expr::Node& node = *pending.back();
        pending.pop_back();
        // Only .and. is descended into; anything else, such as a comparison under .or., is left
        // alone because it does not bound every accepted record.
        if (node.kind != expr::Node::Kind::Binary)
            continue;
        if (node.op == Operator::And) {
            pending.push_back(node.operands[0].get());
            pending.push_back(node.operands[1].get());
            continue;
        }
        if (!isComparison(node.op))
            continue;
        const expr::Node& left = *node.operands[0];
        const expr::Node& right = *node.operands[1];
        if (const auto field = dateField(left, table); field && !namesAField(right, table))
            dates.conditions_.push_back({*field, node.op, &right});
        else if (const auto mirror = dateField(right, table); mirror && !namesAField(left, table))
            dates.conditions_.push_back({*mirror, mirrored(node.op), &left});
    }
    if (dates.conditions_.empty())
        return std::nullopt;
    return dates;
}

FilterDates FilterDates::fixed(int field, Date first, Date last)
{
    FilterDates dates;
    dates.fixedField_ = field;
    dates.fixedSpan_ = {first, last};
    return dates;
}

DaySpan FilterDates::span(int field) const
{
    // A fixed span answers for its one field only; every other field is unbounded.
    if (fixedField_)
        return *fixedField_ == field ? fixedSpan_ : DaySpan{};
    DaySpan span;
    const NoFields noFields;
    for (const Condition& c : conditions_) {
        if (c.field != field)
            continue;
        Value value;
        try {
            value = expr::Evaluator(noFields, slots_).evaluate(*c.value).take();
        } catch (const ExpressionError&) {
            continue;
        }
        // The empty date sorts before every day: bounds by it are left to the filter.
        if (value.type() != ValueType::Date || value.date().isEmpty())
            continue;
        const Date day = value.date();
        switch (c.op) {
        case Operator::Greater:
            // D > the 10th first admits the 11th; if a second condition gives D >= the 12th,
            // keepLater moves first to the 12th.
            keepLater(span.first, day.addDays(1));
            break;
        case Operator::GreaterEqual:
            keepLater(span.first, day);
            break;
        case Operator::Less:
            // No upper end is set when the day before is the empty date.
            if (const Date before = day.addDays(-1); !before.isEmpty())
                keepEarlier(span.last, before);
            break;
        case Operator::LessEqual:
            keepEarlier(span.last, day);
            break;
        default: // = and ==
            keepLater(span.first, day);
            keepEarlier(span.last, day);
            break;
        }
    }
    return span;
}

} // namespace vz::table
