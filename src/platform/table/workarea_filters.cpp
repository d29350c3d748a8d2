// Filters and the hidden records they make.
#include "platform/table/workarea_table.h"

#include "platform/table/engine.h"
#include "platform/table/workarea_record.h"

namespace vz::table {

bool TableArea::visibleHere()
{
    if (deletedHidden() && record_[0] == '*')
        return false;
    if (filterExpression_) {
        const Value v = filterExpression_->evaluate(RecordView(*dbf_, record_));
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
}

void TableArea::setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression)
{
    filterExpression_.reset();
    filterPredicate_ = std::move(predicate);
    filterText_ = std::move(expression);
}

void TableArea::clearFilter()
{
    filterExpression_.reset();
    filterPredicate_ = nullptr;
    filterText_.clear();
}

} // namespace vz::table
