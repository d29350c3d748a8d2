#pragma once
// The functions an expression may call, and the number reading shared by
// numeric literals and val().
#include "platform/table/expression_node.h"

#include <optional>
#include <span>
#include <string_view>

namespace vz::table::expr {

struct FunctionInfo {
    Function function;
    std::size_t minArguments;
    std::size_t maxArguments;
};
// The function of a name (case-insensitive); std::nullopt for none.
std::optional<FunctionInfo> findFunction(std::string_view name);

// Reads "[blanks][sign]digits[.digits]" at the start of the text, rounding past
// Decimal::kMaxScale decimals; std::nullopt when too large for a Decimal.
// Text that is no number reads as 0.
std::optional<Decimal> readNumber(std::string_view text);

// Calls a function on evaluated arguments; argument faults are reported at the
// argument's start.
Value call(const Node& node, std::span<const Value> arguments);

} // namespace vz::table::expr
