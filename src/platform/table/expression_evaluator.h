#pragma once
// Walks an expression tree against one record.
#include "platform/table/expression_node.h"

#include <vector>

namespace vz::table::expr {

class Evaluator {
public:
    Evaluator(const FieldSource& record, std::vector<Expression::NameSlot>& nameSlots)
        : record_(record), slots_(nameSlots) {}
    Value evaluate(const Expression::Node& node);

private:
    Value name(const Expression::Node& node);
    Value unary(const Expression::Node& node);
    Value binary(const Expression::Node& node);
    Value logical(const Expression::Node& node);
    Value call(const Expression::Node& node);
    bool requireLogical(const Expression::Node& node);

    const FieldSource& record_;
    std::vector<Expression::NameSlot>& slots_;
};

} // namespace vz::table::expr
