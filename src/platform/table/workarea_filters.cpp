// Filters and the hidden records they make.
#include "platform/table/workarea_table.h"

#include "platform/table/engine.h"

namespace vz::table {

bool TableArea::visibleHere()
{
    if (deletedHidden() && cursor_.record()[0] == '*')
        return false;
    return filter_.accepts(*this, *dbf_, cursor_.record());
}

void TableArea::setFilter(std::string_view expression)
{
    filter_.setText(expression, *dbf_);
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression)
{
    filter_.setPredicate(std::move(predicate), std::move(expression), std::nullopt);
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression,
                          const std::optional<FilterDays>& days)
{
    std::optional<FilterDates> dates;
    if (days)
        dates = filterDates(*days);
    filter_.setPredicate(std::move(predicate), std::move(expression), std::move(dates));
}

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
    filter_.clear();
}

} // namespace vz::table
