/*
 * Each row-source call goes to the work area found at the last open(): moves become skips and
 * jumps by record number, and the ends become eof and bof. Cells come from the column callbacks.
 */
#include "platform/rows/table_rows.h"

#include "platform/table/engine.h"

namespace vz::rows {

bool TableRows::open()
{
    area_ = table::select(alias_);
    return area_ != nullptr;
}

void TableRows::first() { area_->goTop(); }
void TableRows::last() { area_->goBottom(); }
void TableRows::step(long count) { area_->skip(count); }
void TableRows::goTo(RowId id) { area_->goTo(id); }
RowId TableRows::position() const { return area_->recNo(); }
bool TableRows::atEnd() const { return area_->eof(); }
bool TableRows::atStart() const { return area_->bof(); }

std::vector<QString> TableRows::cells()
{
    std::vector<QString> cells;
    cells.reserve(columns_.size());
    for (const std::function<QString()>& value : columns_) {
        // The alias is selected again before each column and after the last one, because a
        // callback may select another area.
        table::select(alias_);
        cells.push_back(value ? value() : QString());
    }
    table::select(alias_);
    return cells;
}

} // namespace vz::rows
