#pragma once
// Text to tree: throws ExpressionError with the position of the first fault.
#include "platform/table/expression_node.h"

#include <memory>
#include <string_view>

namespace vz::table::expr {

struct ParseResult {
    std::unique_ptr<Node> root;
    std::size_t nameCount = 0; // distinct names in the text, a slot each
};

ParseResult parse(std::string_view text);

} // namespace vz::table::expr
