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
#include "platform/table/expression_error.h"
#include "platform/table/field_source.h"
#include "platform/table/value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

namespace expr {
struct Node;     // expression_node.h
struct NameSlot; // expression_name_slot.h
} // namespace expr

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

private:
    explicit Expression(std::string text, std::shared_ptr<const expr::Node> root, std::size_t nameCount);
    std::string text_;
    std::shared_ptr<const expr::Node> root_;
    mutable std::vector<expr::NameSlot> slots_;
};

} // namespace vz::table
