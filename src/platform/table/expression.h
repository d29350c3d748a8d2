#pragma once
// Key and filter expressions as the tables use them ("dtos(datamov)+tipomov",
// "datamov>=vdataini .and. codicon=vcodicon"). The evaluator only evaluates:
// names are fields of the current record or memory variables, never commands.
#include "platform/table/value.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vz::table {

// A text that does not parse: position (0-based) of the fault and a message.
class ExpressionError : public std::runtime_error {
public:
    ExpressionError(std::size_t position, const std::string& message)
        : std::runtime_error(message), position_(position) {}
    std::size_t position() const { return position_; }

private:
    std::size_t position_;
};

// Where names are looked up: the fields of the record being evaluated. Names
// that are no field are looked up among the memory variables (memvars.h).
class FieldSource {
public:
    virtual ~FieldSource() = default;
    // Field by name (upper case, without alias); std::nullopt when no such field.
    virtual std::optional<Value> field(std::string_view upperName) const = 0;
};

class Expression {
public:
    // Parses the text; throws ExpressionError when it does not parse.
    static Expression compile(std::string_view text);

    const std::string& text() const;
    // Evaluates against a record. An unknown name or a type mismatch throws
    // ExpressionError with the position of the offending part; a division by zero gives 0.
    Value evaluate(const FieldSource& record) const;

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    ~Expression();

    struct Node;

private:
    explicit Expression(std::string text, std::shared_ptr<const Node> root);
    std::string text_;
    std::shared_ptr<const Node> root_;
};

} // namespace vz::table
