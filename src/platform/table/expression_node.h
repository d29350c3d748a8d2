#pragma once
// The parsed form of an expression: a tree the evaluator walks.
#include "platform/table/expression.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz::table::expr {

enum class Operator {
    Not, Negate,
    Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Add, Subtract, Multiply, Divide,
    And, Or,
};

enum class Function { Dtos, Upper, Rtrim, Ltrim, Alltrim, Str, Val };

} // namespace vz::table::expr

namespace vz::table {

struct Expression::Node {
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    std::size_t position = 0; // the literal, name, operator or function that makes the node
    std::size_t start = 0;    // first character of the node's whole text
    std::size_t height = 0;   // levels of operands below the node
    Value literal;            // Literal
    std::string name;         // Name, upper case
    std::size_t slot = 0;     // Name: its NameSlot in the expression
    expr::Operator op = expr::Operator::Not; // Unary, Binary
    expr::Function function = expr::Function::Dtos; // Call
    std::vector<std::unique_ptr<Node>> operands;  // Unary, Binary, Call (arguments)
};

// Remembered between evaluations so that a filter read record after record
// looks each name up once.
struct Expression::NameSlot {
    std::uint64_t layout = 0;            // 0: not looked up for any layout yet
    std::optional<std::size_t> position; // in that layout; std::nullopt: no field
    // The memory variable found under the name while memvars::generation() was
    // `generation`.
    const Value* variable = nullptr;
    std::uint64_t generation = 0;
};

} // namespace vz::table
