/*
 * Evaluates a parsed tree against one record. evaluate() switches on the node kind. Literals and
 * memory variables come back borrowed, and every other node comes back as a computed Value. test()
 * gives .not., .and., .or. and the comparisons as a bare bool, and evaluate() reaches those nodes
 * through it. Names go through slots shared with the Expression, which cache a field's position
 * per record layout and a variable's pointer per memvars generation. Type faults throw
 * ExpressionError at the operator's position, with the refused operands attached where they are
 * known.
 */
#include "platform/table/expression_evaluator.h"

#include "platform/table/expression_error.h"
#include "platform/table/expression_functions.h"
#include "platform/table/memvars.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstring>
#include <string>

namespace vz::table::expr {
namespace {


// Byte order; unless exact, a left string equal to the right one over the
// right's whole length compares equal ("ABC" = "AB", anything = "").
std::strong_ordering compareStrings(std::string_view left, std::string_view right, bool exact)
{
    const std::size_t common = std::min(left.size(), right.size());
    // memcmp runs only when both strings have bytes in common. When those bytes are equal, the
    // decision passes to the lengths below.
    if (const int c = common ? std::memcmp(left.data(), right.data(), common) : 0; c != 0)
        return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    // "ABC" against "AB": the common 2 bytes match and the right side is shorter, so the result is
    // equal. "AB" against "" is equal for the same reason.
    if (!exact && right.size() < left.size())
        return std::strong_ordering::equal;
    // The shorter string sorts first: "AB" against "ABC" is less. With exact set, "ABC" against
    // "AB" is greater, so == is false.
    return left.size() <=> right.size();
}

bool isArithmetic(Operator op)
{
    return op == Operator::Add || op == Operator::Subtract || op == Operator::Multiply
           || op == Operator::Divide;
}

bool isEquality(Operator op)
{
    return op == Operator::Equal || op == Operator::ExactEqual || op == Operator::NotEqual;
}

// The two values an operator refused, for the crash report.
os::ErrorArguments operands(const Value& left, const Value& right)
{
    return {errorArgument(left), errorArgument(right)};
}

bool compare(Operator op, const Value& left, const Value& right, std::size_t position)
{
    // No conversion between types: comparing a number with a string throws rather than coerces.
    if (left.type() != right.type())
        throw ExpressionError(position, "values of different types compared", operands(left, right));
    std::strong_ordering order = std::strong_ordering::equal;
    switch (left.type()) {
    case ValueType::Character:
        order = compareStrings(left.bytes(), right.bytes(), op == Operator::ExactEqual);
        break;
    case ValueType::Numeric: order = left.decimal() <=> right.decimal(); break;
    case ValueType::Date: order = left.date() <=> right.date(); break;
    case ValueType::Logical:
        if (!isEquality(op))
            throw ExpressionError(position, "logical values are only compared for equality", operands(left, right));
        // Only the equality operators reach this line, and for them only equal versus not equal
        // matters.
        order = left.logical() <=> right.logical();
        break;
    case ValueType::Nil: throw ExpressionError(position, "no value to compare");
    }
    switch (op) {
    case Operator::Equal:
    case Operator::ExactEqual: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::LessEqual: return order <= 0;
    case Operator::Greater: return order > 0;
    case Operator::GreaterEqual: return order >= 0;
    // Reached when compare() is given a non-comparison operator such as .and. or Add.
    default: throw ExpressionError(position, "not a comparison");
    }
}

// Whole days to add to a date, kept where the sum cannot overflow: so many
// days lead past every four-digit year, which gives the empty date anyway.
std::int64_t wholeDays(const Value& number)
{
    constexpr std::int64_t kBeyondAnyYear = 1'000'000'000;
    return std::clamp<std::int64_t>(number.decimal().rounded(0).units(), -kBeyondAnyYear, kBeyondAnyYear);
}

// Two numbers take any of the four operators. Mixed pairs allow only Add (string join, or date
// plus days in either order) and Subtract with a date on the left (date minus days, or days
// between two dates). Every other pairing falls through to the throw, for example string - string
// or number - date.
Value combine(Operator op, const Value& left, const Value& right, std::size_t position)
{
    const ValueType l = left.type();
    const ValueType r = right.type();
    if (l == ValueType::Numeric && r == ValueType::Numeric) {
        switch (op) {
        case Operator::Add: return left.decimal() + right.decimal();
        case Operator::Subtract: return left.decimal() - right.decimal();
        case Operator::Multiply: return left.decimal() * right.decimal();
        case Operator::Divide: return left.decimal() / right.decimal(); // 0 for a zero divisor
        default: break;
        }
    } else if (op == Operator::Add) {
        if (l == ValueType::Character && r == ValueType::Character)
            return left.bytes() + right.bytes();
        if (l == ValueType::Date && r == ValueType::Numeric)
            return left.date().addDays(wholeDays(right));
        if (l == ValueType::Numeric && r == ValueType::Date)
            return right.date().addDays(wholeDays(left));
    } else if (op == Operator::Subtract && l == ValueType::Date) {
        if (r == ValueType::Numeric)
            return left.date().addDays(-wholeDays(right));
        if (r == ValueType::Date)
            return Value::number(left.date().julian() - right.date().julian());
    }
    throw ExpressionError(position, "operator does not apply to these values", operands(left, right));
}

} // namespace

Operand Evaluator::evaluate(const Node& node)
{
    switch (node.kind) {
    // The literal is borrowed from the tree, so nothing is copied unless the caller takes the
    // value.
    case Node::Kind::Literal: return {&node.literal, {}};
    case Node::Kind::Name: return name(node);
    case Node::Kind::Unary:
        // .not. goes through test() and comes back as a logical Value. Unary minus goes through
        // negate().
        return {nullptr, node.op == Operator::Not ? Value(test(node)) : negate(node)};
    case Node::Kind::Binary:
        if (isArithmetic(node.op))
            return {nullptr, arithmetic(node)};
        return {nullptr, Value(test(node))};
    case Node::Kind::Call: return {nullptr, call(node)};
    }
    // Reached only for a Kind outside the listed values.
    throw ExpressionError(node.position, "malformed expression");
}

// Logical operators and comparisons give their truth directly, without
// wrapping it in values on the way.
bool Evaluator::test(const Node& node)
{
    // .not. recurses into test(), so its operand must itself be logical.
    if (node.kind == Node::Kind::Unary && node.op == Operator::Not)
        return !test(*node.operands[0]);
    if (node.kind == Node::Kind::Binary && !isArithmetic(node.op)) {
        if (node.op == Operator::And)
            return test(*node.operands[0]) && test(*node.operands[1]);
        if (node.op == Operator::Or)
            return test(*node.operands[0]) || test(*node.operands[1]);
        const Operand left = evaluate(*node.operands[0]);
        const Operand right = evaluate(*node.operands[1]);
        return compare(node.op, left.value(), right.value(), node.position);
    }
    // Literals, names, calls and arithmetic end here and must be logical, like a logical field
    // used alone as a filter. The fault is reported at node.start, the first character of the
    // node's text.
    const Operand operand = evaluate(node);
    if (operand.value().type() != ValueType::Logical)
        throw ExpressionError(node.start, "logical value expected");
    return operand.value().logical();
}

// A field of the record, else a memory variable. With a layout, the field's
// position is looked up once per layout.
Operand Evaluator::name(const Node& node)
{
    // A layout id of 0 means the source offers no positions, so every evaluation asks field() by
    // name. Otherwise the slot's position is refreshed only when the layout id changes, so a
    // filter over many records of one layout asks fieldPosition once per name. A cached nullopt
    // means the layout has no such field.
    if (const std::uint64_t layout = record_.layoutId(); layout != 0) {
        NameSlot& slot = slots_[node.slot];
        if (slot.layout != layout) {
            slot.position = record_.fieldPosition(node.name);
            slot.layout = layout;
        }
        if (slot.position)
            return {nullptr, record_.fieldAt(*slot.position)};
    } else if (auto value = record_.field(node.name)) {
        return {nullptr, std::move(*value)};
    }
    // A name that is not a field is tried as a memory variable. The variable is borrowed by
    // pointer, so its value is not copied.
    if (const Value* value = variable(node))
        return {value, {}};
    throw ExpressionError(node.position, "unknown name " + node.name);
}

// The memory variable of a name, looked up again only when some variable changed.
const Value* Evaluator::variable(const Node& node)
{
    NameSlot& slot = slots_[node.slot];
    const std::uint64_t generation = memvars::generation();
    // A null slot.variable forces the lookup every time. So a name with no variable is searched on
    // every call, and a found one only after memvars::generation() moves.
    if (!slot.variable || slot.generation != generation) {
        slot.variable = memvars::find(node.name);
        slot.generation = generation;
    }
    return slot.variable;
}

Value Evaluator::negate(const Node& node)
{
    const Node& operand = *node.operands[0];
    const Operand value = evaluate(operand);
    // The fault is reported at the operand's start, with the value that was not a number.
    if (value.value().type() != ValueType::Numeric)
        throw ExpressionError(operand.start, "number expected", os::ErrorArguments{errorArgument(value.value())});
    return -value.value().decimal();
}

Value Evaluator::arithmetic(const Node& node)
{
    const Operand left = evaluate(*node.operands[0]);
    const Operand right = evaluate(*node.operands[1]);
    return combine(node.op, left.value(), right.value(), node.position);
}

Value Evaluator::call(const Node& node)
{
    // Arguments are evaluated left to right into fixed storage. The parser's argument count check
    // (at most three, for str) keeps count within the array, and min() bounds it as well. Each
    // argument is taken out, which copies it if it was borrowed, because the function receives
    // owned Values.
    std::array<Value, 3> arguments; // no function takes more
    const std::size_t count = std::min(node.operands.size(), arguments.size());
    for (std::size_t i = 0; i < count; ++i)
        arguments[i] = evaluate(*node.operands[i]).take();
    return expr::call(node, std::span<const Value>(arguments.data(), count));
}

} // namespace vz::table::expr
