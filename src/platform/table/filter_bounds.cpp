/*
 * Holds a work area's filter and tests records against it, either by evaluating the compiled text
 * expression on a view of the record or by calling the caller's predicate. Each setter replaces
 * every form at once and drops any cached key span. keySpan turns the filter's days on an order's
 * leading date field into eight-byte key prefixes and caches the result for one order and one
 * memory-variable generation.
 */
#include "platform/table/filter_bounds.h"

#include "platform/table/memvars.h"
#include "platform/table/table_error.h"
#include "platform/table/table_fault.h"
#include "platform/table/workarea.h"
#include "platform/table/workarea_record.h"

namespace vz::table {

bool KeySpan::past(const KeyEntry& entry, int direction) const
{
    // Forward, an entry is past once its first bytes reach after; backward, once they fall below
    // from. With after holding the prefix of the 20th, an entry of the 20th ends a forward walk.
    return direction > 0 ? !after.empty() && entry.key.compare(0, after.size(), after) >= 0
                         : !from.empty() && entry.key.compare(0, from.size(), from) < 0;
}

bool KeySpan::shortOf(const KeyEntry& entry, int direction) const
{
    return direction > 0 ? !from.empty() && entry.key.compare(0, from.size(), from) < 0
                         : !after.empty() && entry.key.compare(0, after.size(), after) >= 0;
}

void FilterBounds::setText(std::string_view expression, const DbfFile& table)
{
    expression_ = Expression::compile(expression);
    predicate_ = nullptr;
    text_ = std::string(expression);
    days_ = FilterDates::fromText(expression, table);
    spanKnown_ = false;
}

void FilterBounds::setPredicate(std::function<bool(const WorkArea&)> predicate, std::string text,
                                std::optional<FilterDates> days)
{
    expression_.reset();
    predicate_ = std::move(predicate);
    text_ = std::move(text);
    days_ = std::move(days);
    spanKnown_ = false;
}

void FilterBounds::clear()
{
    expression_.reset();
    predicate_ = nullptr;
    text_.clear();
    days_.reset();
    spanKnown_ = false;
}

bool FilterBounds::accepts(const WorkArea& area, const DbfFile& table, std::string_view record) const
{
    if (expression_) {
        const Value v = faultOfTable(table.path(), [&] { return expression_->evaluate(RecordView(table, record)); });
        // Any result that is not logical is thrown as a usage error naming the alias and the
        // filter text, rather than being read as true or false.
        if (v.type() != ValueType::Logical)
            throw TableError(TableError::Kind::Usage,
                             area.alias() + ": the filter \"" + text_ + "\" does not give true or false", table.path());
        return v.logical();
    }
    if (predicate_)
        return predicate_(area);
    return true;
}

const KeySpan* FilterBounds::keySpan(const KeyMaker& key, int order)
{
    if (!days_)
        return nullptr;
    const std::uint64_t generation = memvars::generation();
    // A cached answer, a cached nullptr included, holds while the focus order and the memory
    // variables stay unchanged, since the bounds are evaluated from those variables.
    if (spanKnown_ && spanOrder_ == order && spanGeneration_ == generation)
        return span_ ? &*span_ : nullptr;
    spanKnown_ = true;
    spanOrder_ = order;
    spanGeneration_ = generation;
    span_.reset();
    const auto field = key.leadingDate();
    if (!field)
        return nullptr;
    const DaySpan days = days_->span(*field);
    // A day's prefix is eight bytes (its dtos() text, or its date key); a day
    // whose text is longer (past the year 9999) leaves its end open.
    constexpr std::size_t kDayPrefix = 8;
    KeySpan span;
    if (days.first)
        if (std::string from = key.datePrefix(*days.first); from.size() == kDayPrefix)
            span.from = std::move(from);
    // The far end is exclusive, so a last day of the 19th is stored as the prefix of the 20th.
    if (days.last)
        if (std::string after = key.datePrefix(days.last->addDays(1)); after.size() == kDayPrefix)
            span.after = std::move(after);
    if (span.from.empty() && span.after.empty())
        return nullptr;
    span_ = std::move(span);
    return &*span_;
}

} // namespace vz::table
