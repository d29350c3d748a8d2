#pragma once
// The rows a row window shows, walked the way a work area walks its records:
// in an order, some rows possibly left out (a filter, a record deleted by
// another station), each row known by an id that stays its own while others
// come and go.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vz::rows {

using RowId = std::uint32_t;

class RowSource {
public:
    virtual ~RowSource() = default;

    // Binds the source for one move of the window; false when there is
    // nothing to read from (the table is not open): the window then shows nothing.
    virtual bool open() = 0;

    // The first and the last row shown; with none at all, atEnd().
    virtual void first() = 0;
    virtual void last() = 0;
    // Steps `count` shown rows on (back when negative). Past the last row the
    // source is atEnd() and a step back lands on the last row; a step back
    // from the first row stays on it and says atStart(). A step from a row
    // that has just been left out goes to the shown row next to it.
    virtual void step(long count) = 0;
    // Goes to a row by its id, shown or not; an unknown id is atEnd().
    virtual void goTo(RowId id) = 0;

    virtual RowId position() const = 0;
    virtual bool atEnd() const = 0;
    virtual bool atStart() const = 0;

    // The current row's cells, one per column.
    virtual std::vector<QString> cells() = 0;
};

// A source whose cells come from callbacks, one per column, each called while
// the row being read is the source's current one (the columns of a browse).
class ColumnSource : public RowSource {
public:
    // A column without a callback reads as empty.
    virtual void addColumn(std::function<QString()> value) = 0;
};

} // namespace vz::rows
