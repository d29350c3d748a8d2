#pragma once
// Walks an expression tree against one record.
#include "platform/table/expression_name_slot.h"
#include "platform/table/expression_node.h"
#include "platform/table/field_source.h"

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
    Evaluator(const FieldSource& record, std::vector<NameSlot>& nameSlots)
        : record_(record), slots_(nameSlots) {}
    Operand evaluate(const Node& node);
    // The node's logical value; anything else is a fault at the node's start.
    bool test(const Node& node);

private:
    Operand name(const Node& node);
    const Value* variable(const Node& node);
    Value negate(const Node& node);
    Value arithmetic(const Node& node);
    Value call(const Node& node);

    const FieldSource& record_;
    std::vector<NameSlot>& slots_;
};

} // namespace vz::table::expr
