#pragma once
// Walks an expression tree against one record.
#include "platform/table/expression_node.h"

#include <vector>

namespace vz::table::expr {

// A node's value: the literal or memory variable itself where there is one
// (nothing copied), else the value computed.
struct Operand {
    const Value* borrowed = nullptr;
    Value owned;
    const Value& value() const { return borrowed ? *borrowed : owned; }
    // The value to keep: a copy of a borrowed one, the computed one moved out.
    Value take() { return borrowed ? *borrowed : std::move(owned); }
};

class Evaluator {
public:
    Evaluator(const FieldSource& record, std::vector<Expression::NameSlot>& nameSlots)
        : record_(record), slots_(nameSlots) {}
    Operand evaluate(const Expression::Node& node);
    // The node's logical value; anything else is a fault at the node's start.
    bool test(const Expression::Node& node);

private:
    Operand name(const Expression::Node& node);
    const Value* variable(const Expression::Node& node);
    Value negate(const Expression::Node& node);
    Value arithmetic(const Expression::Node& node);
    Value call(const Expression::Node& node);

    const FieldSource& record_;
    std::vector<Expression::NameSlot>& slots_;
};

} // namespace vz::table::expr
