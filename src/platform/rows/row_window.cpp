#include "platform/rows/row_window.h"

#include <algorithm>

namespace vz::rows {

void RowWindow::setHeight(int rows) { height_ = std::max(1, rows); }

std::optional<RowWindow::Place> RowWindow::place() const
{
    if (!read_)
        return std::nullopt;
    if (atTop_ && cursor_ == 0)
        return Place::Top;
    if (atBottom_ && cursor_ == rowCount() - 1)
        return Place::Bottom;
    return Place::Middle;
}

void RowWindow::readRow(bool onTop)
{
    const RowId id = source_.position();
    std::vector<QString> cells = source_.cells();
    if (onTop) {
        cells_.insert(cells_.begin(), std::move(cells));
        ids_.insert(ids_.begin(), id);
    } else {
        cells_.push_back(std::move(cells));
        ids_.push_back(id);
    }
}

void RowWindow::refresh()
{
    cells_.clear();
    ids_.clear();
    read_ = source_.open();
    if (!read_)
        return;
    // Land on a row the source shows: the current one may have been left out
    // since the last read; the next shown one takes its place.
    if (!source_.atEnd()) {
        source_.step(-1);
        if (source_.atStart())
            source_.first();
        else
            source_.step(1);
    }
    if (source_.atEnd())
        source_.last();
    atTop_ = atBottom_ = true;
    if (source_.atEnd()) {
        cursor_ = 0;
        return;
    }
    const RowId current = source_.position();
    cursor_ = std::clamp(cursor_, 0, height_ - 1);

    // Up to the cursor's row of rows above the current one, then down.
    atTop_ = false;
    for (int above = 0; above <= cursor_; ++above) {
        source_.step(-1);
        if (source_.atStart()) {
            atTop_ = true;
            break;
        }
        if (above == cursor_)
            source_.step(1); // one too far: only looked whether more lie above
    }
    while (rowCount() < height_ && !source_.atEnd()) {
        readRow(false);
        source_.step(1);
    }
    atBottom_ = source_.atEnd();
    // Near the end: fill the window with rows from above.
    if (rowCount() < height_ && !atTop_) {
        source_.goTo(ids_.front());
        while (rowCount() < height_) {
            source_.step(-1);
            if (source_.atStart()) {
                atTop_ = true;
                break;
            }
            readRow(true);
        }
    }
    cursor_ = static_cast<int>(std::find(ids_.begin(), ids_.end(), current) - ids_.begin());
    source_.goTo(current);
}

void RowWindow::move(long count)
{
    if (!source_.open() || source_.atEnd()) {
        refresh();
        return;
    }
    long moved = 0;
    for (; moved < count; ++moved) {
        source_.step(1);
        if (source_.atEnd()) {
            source_.step(-1);
            break;
        }
    }
    for (; moved > count; --moved) {
        source_.step(-1);
        if (source_.atStart())
            break;
    }
    cursor_ += static_cast<int>(moved);
    refresh();
}

void RowWindow::top()
{
    if (source_.open())
        source_.first();
    cursor_ = 0;
    refresh();
}

void RowWindow::bottom()
{
    if (source_.open())
        source_.last();
    cursor_ = height_ - 1;
    refresh();
}

} // namespace vz::rows
