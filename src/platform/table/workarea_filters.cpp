// Filters and the hidden records they make.
#include "platform/table/workarea_table.h"

#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "platform/table/table_fault.h"
#include "platform/table/workarea_record.h"

namespace vz::table {

bool TableArea::visibleHere()
{
    if (deletedHidden() && record_[0] == '*')
        return false;
    if (filterExpression_) {
        const Value v =
            faultOfTable(dbf_->path(), [&] { return filterExpression_->evaluate(RecordView(*dbf_, record_)); });
        if (v.type() != ValueType::Logical)
            usage(alias_ + ": the filter \"" + filterText_ + "\" does not give true or false");
        return v.logical();
    }
    if (filterPredicate_)
        return filterPredicate_(*this);
    return true;
}

void TableArea::setFilter(std::string_view expression)
{
    filterExpression_ = Expression::compile(expression);
    filterPredicate_ = nullptr;
    filterText_ = std::string(expression);
    filterDates_ = FilterDates::fromText(expression, *dbf_);
    keySpanKnown_ = false;
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression)
{
    filterExpression_.reset();
    filterPredicate_ = std::move(predicate);
    filterText_ = std::move(expression);
    filterDates_.reset();
    keySpanKnown_ = false;
}

void TableArea::limitFilterDates(std::string_view field, Date first, Date last)
{
    const auto index = dbf_->fieldIndex(field);
    if (!index || dbf_->fields()[static_cast<std::size_t>(*index)].type != 'D')
        usage(alias_ + ": " + std::string(field) + " is no date field");
    if (first.isEmpty() || last.isEmpty())
        usage(alias_ + ": the filter's dates must be days");
    filterDates_ = FilterDates::fixed(*index, first, last);
    keySpanKnown_ = false;
}

void TableArea::clearFilter()
{
    filterExpression_.reset();
    filterPredicate_ = nullptr;
    filterText_.clear();
    filterDates_.reset();
    keySpanKnown_ = false;
}

const TableArea::KeySpan* TableArea::filterKeySpan(const Order& order)
{
    if (!filterDates_)
        return nullptr;
    const std::uint64_t generation = memvars::generation();
    if (keySpanKnown_ && keySpanFocus_ == focus_ && keySpanGeneration_ == generation)
        return keySpan_ ? &*keySpan_ : nullptr;
    keySpanKnown_ = true;
    keySpanFocus_ = focus_;
    keySpanGeneration_ = generation;
    keySpan_.reset();
    const auto field = order.key.leadingDate();
    if (!field)
        return nullptr;
    const DaySpan days = filterDates_->span(*field);
    // A day's prefix is eight bytes (its dtos() text, or its date key); a day
    // whose text is longer (past the year 9999) leaves its end open.
    constexpr std::size_t kDayPrefix = 8;
    KeySpan span;
    if (days.first)
        if (std::string from = order.key.datePrefix(*days.first); from.size() == kDayPrefix)
            span.from = std::move(from);
    if (days.last)
        if (std::string after = order.key.datePrefix(days.last->addDays(1)); after.size() == kDayPrefix)
            span.after = std::move(after);
    if (span.from.empty() && span.after.empty())
        return nullptr;
    keySpan_ = std::move(span);
    return &*keySpan_;
}

} // namespace vz::table
