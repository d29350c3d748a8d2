// Filters: the walk keeps to the records they accept.
#include "platform/table/workarea_table.h"

namespace vz::table {

// The text is compiled by the filter against this table's fields.
void TableArea::setFilter(std::string_view expression)
{
    walk_.filter().setText(expression, *dbf_);
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression)
{
    walk_.filter().setPredicate(std::move(predicate), std::move(expression), std::nullopt);
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression,
                          const std::optional<FilterDays>& days)
{
    std::optional<FilterDates> dates;
    // Days are checked and turned into the field's index only when given; without them the filter
    // keeps no fixed date span.
    if (days)
        dates = filterDates(*days);
    walk_.filter().setPredicate(std::move(predicate), std::move(expression), std::move(dates));
}

// The field must exist with type 'D', and both days must be non-empty; otherwise this throws
// Usage. The field is passed on by its 0-based index.
FilterDates TableArea::filterDates(const FilterDays& days) const
{
    const auto index = dbf_->fieldIndex(days.field);
    if (!index || dbf_->fields()[static_cast<std::size_t>(*index)].type != 'D')
        usage(alias_ + ": " + days.field + " is no date field");
    if (days.first.isEmpty() || days.last.isEmpty())
        usage(alias_ + ": the filter's dates must be days");
    return FilterDates::fixed(*index, days.first, days.last);
}

void TableArea::clearFilter()
{
    walk_.filter().clear();
}

} // namespace vz::table
