#pragma once
// The rows of a work area, named by its alias: its records in its current
// order, under its filter and with hidden records left out; a row's id is its
// record number. The area is looked up at each open, so it may be closed and
// opened again between reads. Columns are callbacks read with the area
// selected, one after another, so a column may select another area.
#include "platform/rows/row_source.h"

#include <functional>
#include <string>

namespace vz::table {
class WorkArea;
}

namespace vz::rows {

class TableRows : public ColumnSource {
public:
    explicit TableRows(std::string alias) : alias_(std::move(alias)) {}

    void addColumn(std::function<QString()> value) override { columns_.push_back(std::move(value)); }

    bool open() override;
    void first() override;
    void last() override;
    void step(long count) override;
    void goTo(RowId id) override;
    RowId position() const override;
    bool atEnd() const override;
    bool atStart() const override;
    std::vector<QString> cells() override;

private:
    std::string alias_;
    std::vector<std::function<QString()>> columns_;
    table::WorkArea* area_ = nullptr;
};

} // namespace vz::rows
