/*
 * Compiles an expression text once and evaluates it against records. compile() passes the parser's
 * tree and its count of distinct names to the constructor, which makes one name slot per name.
 * Each evaluate() builds a fresh Evaluator over the record and those slots, so the lookups cached
 * in the slots carry over from call to call. Copies share the tree through the shared_ptr but each
 * copy gets its own slots.
 */
#include "platform/table/expression.h"

#include "platform/table/expression_evaluator.h"
#include "platform/table/expression_name_slot.h"
#include "platform/table/expression_node.h"
#include "platform/table/expression_parser.h"

#include <atomic>

namespace vz::table {

// Ids start at 1 and only grow, so 0 stays free to mean "no layout", as the evaluator and NameSlot
// read it. The atomic counter keeps ids distinct across threads.
std::uint64_t FieldSource::newLayoutId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

Expression Expression::compile(std::string_view text)
{
    expr::ParseResult parsed = expr::parse(text);
    return Expression(std::string(text), std::move(parsed.root), parsed.nameCount);
}

Expression::Expression(std::string text, std::shared_ptr<const expr::Node> root, std::size_t nameCount)
    : text_(std::move(text)), root_(std::move(root)), slots_(nameCount)
{
}

const std::string& Expression::text() const { return text_; }

Value Expression::evaluate(const FieldSource& record) const
{
    return expr::Evaluator(record, slots_).evaluate(*root_).take();
}

Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::~Expression() = default;

} // namespace vz::table
