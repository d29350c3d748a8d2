#pragma once
// The parsed form of an expression: a tree the evaluator walks.
#include "platform/table/value.h"

#include <cstddef>
#include <memory>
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

struct Node {
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    std::size_t position = 0; // the literal, name, operator or function that makes the node
    std::size_t start = 0;    // first character of the node's whole text
    std::size_t height = 0;   // levels of operands below the node
    Value literal;            // Literal
    std::string name;         // Name, upper case
    std::size_t slot = 0;     // Name: its NameSlot in the expression
    Operator op = Operator::Not;              // Unary, Binary
    Function function = Function::Dtos;       // Call
    std::vector<std::unique_ptr<Node>> operands; // Unary, Binary, Call (arguments)
};

} // namespace vz::table::expr
