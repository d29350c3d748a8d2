#pragma once
// The rows on screen of a browse: a window of `height` rows over a row
// source, the current row of the source on the cursor's row. It reads only
// the rows it shows, stepping from the current row, so a source of any size
// opens and scrolls at once; it keeps the current row where it was on the
// screen as far as the rows above and below allow. Free of widgets: the
// browse paints what it holds.
#include "platform/rows/row_source.h"

#include <optional>
#include <vector>

namespace vz::rows {

class RowWindow {
public:
    // Where the window stands in the source, as a scroll bar tells it.
    enum class Place { Top, Middle, Bottom };

    explicit RowWindow(RowSource& source) : source_(source) {}

    // Rows on screen (at least one); the next read takes it up.
    void setHeight(int rows);

    // Reads the window again around the source's current row. A current row
    // left out since the last read gives its place to the next one shown
    // (the last one when it was the last).
    void refresh();
    // Moves the current row by `count` shown rows, stopping at the ends; the
    // cursor follows by as many rows as the current row really moved.
    void move(long count);
    void lineUp() { move(-1); }
    void lineDown() { move(1); }
    void pageUp() { move(-height_); }
    void pageDown() { move(height_); }
    // The first row on the top line; the last row on the bottom line.
    void top();
    void bottom();

    // What the last read found.
    int rowCount() const { return static_cast<int>(ids_.size()); }
    int cursorRow() const { return cursor_; }
    const std::vector<QString>& cells(int row) const { return cells_.at(static_cast<std::size_t>(row)); }
    RowId rowId(int row) const { return ids_.at(static_cast<std::size_t>(row)); }
    // Nothing when the source was not there to read.
    std::optional<Place> place() const;

private:
    // Reads the current row into the window, on top of the others or below them.
    void readRow(bool onTop);

    RowSource& source_;
    int height_ = 1;
    std::vector<std::vector<QString>> cells_;
    std::vector<RowId> ids_;
    int cursor_ = 0;
    bool read_ = false;
    bool atTop_ = true;
    bool atBottom_ = true;
};

} // namespace vz::rows
