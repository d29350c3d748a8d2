#pragma once
// A browse over a row source (TXBrowse; TWBrowse is the same control), which
// its caller gives it (platform/rows has the source over a work area). It
// paints the rows of a row window over the source and turns keys, clicks, the
// wheel and the scroll bar into the window's moves. The browse's cursor is the
// source's current row. Columns are callbacks the source reads with its row
// current; Refresh reads the window again.
#include "platform/gui/colour.h"
#include "platform/gui/control.h"
#include "platform/rows/row_source.h"
#include "platform/rows/row_window.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vz::gui {

// How a column is shown; its cells come from the row window.
struct BrowseColumn {
    QString header;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class TXBrowse : public QAbstractScrollArea, public Control {
    Q_OBJECT
public:
    TXBrowse(QWidget* parent, const QString& name, std::unique_ptr<rows::ColumnSource> source);

    void AddColumn(const QString& header, int width, Qt::Alignment alignment, std::function<QString()> value);
    void setOnDblClick(std::function<void()> action) { onDblClick_ = std::move(action); }
    void setOnEnter(std::function<void()> action) { onEnter_ = std::move(action); }
    void SetColor(Colour text, Colour back);
    void setHighlight(Colour text, Colour back);

    // Reads the rows on screen again from the source's current row.
    void Refresh() override;

    void GoUp();
    void GoDown();
    void PageUp();
    void PageDown();
    void GoTop();
    void GoBottom();

    // What the browse shows now (rows read at the last Refresh or move).
    int rowCount() const { return window_.rowCount(); }
    int cursorRow() const { return window_.cursorRow(); }
    QString cellText(int row, int column) const { return window_.cells(row).at(column); }
    std::uint32_t rowRecNo(int row) const { return window_.rowId(row); }
    // A column's width on screen: never narrower than its header's text.
    int columnWidth(int column) const { return shownWidth(columns_.at(static_cast<std::size_t>(column))); }
    int visibleRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The row window, its height taken up from the browse's size and font.
    rows::RowWindow& window();
    // Paints what the window read: its rows and the scroll bar's place.
    void showWindow();
    // One of the window's reads or moves, then shown.
    void showAfter(void (rows::RowWindow::*read)());
    // Moves the current row by count shown rows, then shows the window.
    void move(long count);
    void scrollAction(int action);
    // The keys of the browse: moves, Enter; the rest goes to the dialog.
    void moveByKey(QKeyEvent* event);
    void updateHorizontalRange();
    // Repaints the current row alone.
    void updateCursorRow();
    int shownWidth(const BrowseColumn& column) const;
    int rowHeight() const;
    int headerHeight() const;
    int rowAt(int y) const;

    std::vector<BrowseColumn> columns_;
    std::unique_ptr<rows::ColumnSource> source_;
    rows::RowWindow window_{*source_};
    Colour text_ = kBlack;
    Colour back_ = kWhite;
    Colour highlightText_ = kWhite;
    Colour highlightBack_ = NRGB(0, 120, 215);
    std::function<void()> onDblClick_;
    std::function<void()> onEnter_;
};

using TWBrowse = TXBrowse;

} // namespace vz::gui
