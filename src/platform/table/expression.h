#pragma once
// Key and filter expressions as the tables use them ("dtos(datamov)+tipomov",
// "datamov>=vdataini .and. codicon=vcodicon"). The evaluator only evaluates:
// names are fields of the current record or memory variables, never commands.
//
// What a text may hold:
// - names of fields, then of memory variables (case-insensitive);
// - literals: 'text' or "text", numbers (12, 1.50), .T. and .F.;
// - .or. < .and. < .not./! < comparisons < + - < * / < unary minus, and ( );
// - comparisons = == != <> # < <= > >= of strings, numbers, dates (and = == !=
//   of logicals). Strings compare byte by byte; every comparison but "==" stops
//   at the end of the right-hand string when it is the shorter ("ABC"="AB" and
//   "AB"="" are true, "AB"="ABC" is false), "==" compares the whole strings. The
//   empty date sorts before every day;
// - + on strings (joined), numbers, date + days; - on numbers, date - days,
//   date - date (days between, by day number; the empty date counts as day 0);
//   * and / on numbers, a division by zero giving 0;
// - dtos(d), upper(s) (letters a-z only), trim(s)/rtrim(s), ltrim(s), alltrim(s)
//   (blanks), str(n [,len [,dec]]) (right-aligned; default length 10 plus the
//   number's decimals, asterisks when it does not fit), val(s) (the number at the
//   start of the text, 0 when there is none).
// Nothing else: no aliases, no macros, no assignment. Texts nested deeper than
// 64 parentheses, arguments or prefix operators, or with more than 256
// operators above one operand, are refused.
#include "platform/os/raised_stack.h"
#include "platform/table/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

// A text that does not parse: position (0-based) of the fault and a message.
class ExpressionError : public std::runtime_error, public os::RaisedError {
public:
    // Never inlined: the routine it returns into is where the error was made.
    // `operands`: the values an operator or function refused, when it was given any.
    [[gnu::noinline]] ExpressionError(std::size_t position, const std::string& message,
                                      std::optional<os::ErrorArguments> operands = std::nullopt)
        : std::runtime_error(message),
          os::RaisedError(os::captureStack(__builtin_return_address(0)), std::move(operands)), position_(position)
    {
    }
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

    // Optional fast path for sources evaluated record after record. A source
    // that offers it returns a non-zero layoutId() shared by every source with
    // the same field list and used by no other field list of the process (take
    // one from newLayoutId() when the list is made); an expression then looks a
    // name up once per layout and reads the field by position afterwards.
    virtual std::uint64_t layoutId() const { return 0; }
    // Position of a field in the layout; std::nullopt when no such field.
    virtual std::optional<std::size_t> fieldPosition(std::string_view /*upperName*/) const
    {
        return std::nullopt;
    }
    // The field at a position fieldPosition() gave.
    virtual Value fieldAt(std::size_t /*position*/) const { return {}; }
    // A layout id never returned before in this process.
    static std::uint64_t newLayoutId();
};

class Expression {
public:
    // Parses the text; throws ExpressionError when it does not parse.
    static Expression compile(std::string_view text);

    const std::string& text() const;
    // Evaluates against a record. An unknown name or a type mismatch throws
    // ExpressionError with the position of the offending part; a division by zero gives 0.
    // Field positions of the last layout and the memory variables found are
    // remembered in this object, so one Expression is evaluated by one thread
    // at a time (copies are independent).
    Value evaluate(const FieldSource& record) const;

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    ~Expression();

    struct Node;
    struct NameSlot; // where one name of the text was last found

private:
    explicit Expression(std::string text, std::shared_ptr<const Node> root, std::size_t nameCount);
    std::string text_;
    std::shared_ptr<const Node> root_;
    mutable std::vector<NameSlot> slots_;
};

} // namespace vz::table
