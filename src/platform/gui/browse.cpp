/*
 * Draws a scrolling table whose painted rows come from a RowWindow over a column source, while the
 * browse keeps the column layout and colours. Every move, whether from keys, mouse, wheel, scroll
 * bar or resize, first sizes the window to the rows that fit, lets it read, then mirrors its place
 * on a three-position vertical bar and repaints. Moves run inside guarded.
 */
#include "platform/gui/browse.h"

#include "platform/gui/held_failure.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vz::gui {

namespace {
// The vertical bar only tells top, middle and bottom: the row count is never read.
constexpr int kBarTop = 0;
constexpr int kBarMiddle = 1;
constexpr int kBarBottom = 2;
// Pixels between a cell's text and its column's dividers.
constexpr int kCellMargin = 3;
} // namespace

TXBrowse::TXBrowse(QWidget* parent, const QString& name, std::unique_ptr<rows::ColumnSource> source)
    : QAbstractScrollArea(parent), source_(std::move(source))
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    // Range 0 to 2 with page step 1 gives the thumb exactly three positions: top, middle and
    // bottom.
    verticalScrollBar()->setRange(kBarTop, kBarBottom);
    verticalScrollBar()->setPageStep(1);
    // actionTriggered is used rather than valueChanged, so each click or drag becomes a row move
    // instead of a bar value.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { guarded([&] { scrollAction(action); }); });
    // Horizontal scrolling needs no reread: painting offsets every column by the bar's value.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void TXBrowse::AddColumn(const QString& header, int width, Qt::Alignment alignment,
                         std::function<QString()> value)
{
    columns_.push_back({header, width, alignment});
    // The column and its source column are added together, so cells(r)[c] lines up with
    // columns_[c].
    source_->addColumn(std::move(value));
    updateHorizontalRange();
}

void TXBrowse::updateHorizontalRange()
{
    // Total shown width minus the viewport: columns 300 pixels wide in a 250-pixel viewport give a
    // range of 0 to 50, and columns that fit give 0.
    int total = 0;
    for (const BrowseColumn& c : columns_)
        total += shownWidth(c);
    horizontalScrollBar()->setRange(0, std::max(0, total - viewport()->width()));
}

int TXBrowse::shownWidth(const BrowseColumn& column) const
{
    // A column is never narrower than its header plus both margins: width 20 with a 40-pixel
    // header shows 46.
    return std::max(column.width, fontMetrics().horizontalAdvance(column.header) + 2 * kCellMargin);
}

void TXBrowse::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateHorizontalRange();
}

void TXBrowse::SetColor(Colour text, Colour back)
{
    text_ = text;
    back_ = back;
    viewport()->update();
}

void TXBrowse::setHighlight(Colour text, Colour back)
{
    highlightText_ = text;
    highlightBack_ = back;
    viewport()->update();
}

int TXBrowse::rowHeight() const { return fontMetrics().height() + 4; }

int TXBrowse::headerHeight() const { return fontMetrics().height() + 6; }

int TXBrowse::visibleRows() const
{
    // Height 200, header 20 and rows 18 give 180 / 18 = 10 rows; at least one row even when the
    // viewport is shorter.
    return std::max(1, (viewport()->height() - headerHeight()) / rowHeight());
}

int TXBrowse::rowAt(int y) const
{
    if (y < headerHeight())
        return -1;
    const int row = (y - headerHeight()) / rowHeight();
    // A click below the last filled row gives -1, as the header does.
    return row < rowCount() ? row : -1;
}

rows::RowWindow& TXBrowse::window()
{
    // The height is set before every read, so after a resize the next read fetches the new number
    // of rows.
    window_.setHeight(visibleRows());
    return window_;
}

void TXBrowse::showWindow()
{
    // When the window reports no place the bar stays where it is.
    if (const std::optional<rows::RowWindow::Place> place = window_.place()) {
        switch (*place) {
        case rows::RowWindow::Place::Top: verticalScrollBar()->setValue(kBarTop); break;
        case rows::RowWindow::Place::Middle: verticalScrollBar()->setValue(kBarMiddle); break;
        case rows::RowWindow::Place::Bottom: verticalScrollBar()->setValue(kBarBottom); break;
        }
    }
    viewport()->update();
}

void TXBrowse::showAfter(void (rows::RowWindow::*read)())
{
    (window().*read)();
    showWindow();
}

void TXBrowse::move(long count)
{
    window().move(count);
    showWindow();
}

void TXBrowse::Refresh() { showAfter(&rows::RowWindow::refresh); }
void TXBrowse::GoUp() { showAfter(&rows::RowWindow::lineUp); }
void TXBrowse::GoDown() { showAfter(&rows::RowWindow::lineDown); }
void TXBrowse::PageUp() { showAfter(&rows::RowWindow::pageUp); }
void TXBrowse::PageDown() { showAfter(&rows::RowWindow::pageDown); }
void TXBrowse::GoTop() { showAfter(&rows::RowWindow::top); }
void TXBrowse::GoBottom() { showAfter(&rows::RowWindow::bottom); }

void TXBrowse::scrollAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: GoDown(); break;
    case QAbstractSlider::SliderSingleStepSub: GoUp(); break;
    case QAbstractSlider::SliderPageStepAdd: PageDown(); break;
    case QAbstractSlider::SliderPageStepSub: PageUp(); break;
    case QAbstractSlider::SliderToMinimum: GoTop(); break;
    case QAbstractSlider::SliderToMaximum: GoBottom(); break;
    case QAbstractSlider::SliderMove: {
        const int to = verticalScrollBar()->sliderPosition();
        // Dragging to the middle position does nothing; only the two ends jump.
        if (to == kBarTop)
            GoTop();
        else if (to == kBarBottom)
            GoBottom();
        break;
    }
    default: break;
    }
}

void TXBrowse::keyPressEvent(QKeyEvent* event)
{
    guarded([&] { moveByKey(event); });
}

void TXBrowse::moveByKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: GoUp(); break;
    case Qt::Key_Down: GoDown(); break;
    case Qt::Key_PageUp: PageUp(); break;
    case Qt::Key_PageDown: PageDown(); break;
    case Qt::Key_Home: GoTop(); break;
    case Qt::Key_End: GoBottom(); break;
    case Qt::Key_Left: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no handler Enter is ignored so it propagates to the dialog, such as its default
        // button.
        if (onEnter_) {
            onEnter_();
            break;
        }
        event->ignore();
        return;
    default:
        // Tab, Escape and mnemonics belong to the dialog; other characters do nothing here.
        if (event->text().isEmpty() || event->modifiers() & Qt::AltModifier || event->key() == Qt::Key_Escape)
            event->ignore();
        return;
    }
}

void TXBrowse::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    // Clicking the current row only runs the default press handling; another row moves by the
    // difference, so row 2 to row 5 is move(3).
    if (row >= 0 && row != cursorRow())
        guarded([&] { move(row - cursorRow()); });
    QAbstractScrollArea::mousePressEvent(event);
}

void TXBrowse::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0)
        return;
    guarded([&] {
        if (row != cursorRow())
            move(row - cursorRow());
        if (onDblClick_)
            onDblClick_();
    });
}

void TXBrowse::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units and moves three rows, up for a positive delta; smaller partial
    // deltas are dropped, and the event is accepted either way so no parent scrolls.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        guarded([&] { move(-3L * steps); });
    event->accept();
}

void TXBrowse::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateHorizontalRange();
    // Refresh rereads with the new number of visible rows.
    guarded([this] { Refresh(); });
}

// Only the current row shows the focus (its highlight). Qt's own handling
// would repaint the whole browse: every row's text, the frame, the scroll bars
// and the dialog under them, just after a window's first frame.
void TXBrowse::focusInEvent(QFocusEvent*) { updateCursorRow(); }

void TXBrowse::focusOutEvent(QFocusEvent*) { updateCursorRow(); }

void TXBrowse::updateCursorRow()
{
    // Only the current row's strip is repainted; with no rows nothing is.
    if (rowCount() > 0)
        viewport()->update(0, headerHeight() + cursorRow() * rowHeight(), viewport()->width(), rowHeight());
}

void TXBrowse::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect all = viewport()->rect();
    // back_ fills the whole viewport, including below the last row.
    p.fillRect(all, toQColor(back_));
    const int x0 = -horizontalScrollBar()->value();
    const int header = headerHeight();
    const int line = rowHeight();

    p.fillRect(QRect(0, 0, all.width(), header), palette().color(QPalette::Button));
    int x = x0;
    for (const BrowseColumn& c : columns_) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(x + kCellMargin, 0, shownWidth(c) - 2 * kCellMargin, header), Qt::AlignVCenter | c.alignment,
                   c.header);
        x += shownWidth(c);
    }
    for (int r = 0; r < rowCount(); ++r) {
        const int y = header + r * line;
        const bool current = r == cursorRow();
        // Without focus the current row keeps the normal text on a Midlight band, marked but not
        // highlighted.
        const Colour fore = current && hasFocus() ? highlightText_ : text_;
        if (current)
            p.fillRect(QRect(0, y, all.width(), line),
                       hasFocus() ? toQColor(highlightBack_) : palette().color(QPalette::Midlight));
        p.setPen(toQColor(fore));
        x = x0;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const int width = shownWidth(columns_[c]);
            p.drawText(QRect(x + kCellMargin, y, width - 2 * kCellMargin, line),
                       Qt::AlignVCenter | columns_[c].alignment, window_.cells(r)[c]);
            x += width;
        }
        p.setPen(Qt::darkGray);
        // Each row line stops at the right edge of the last column or of the viewport, whichever
        // comes first.
        p.drawLine(0, y + line - 1, std::min(x, all.width()), y + line - 1);
    }
    // Column dividers run down to the bottom of the browse.
    p.setPen(Qt::darkGray);
    x = x0;
    for (const BrowseColumn& c : columns_) {
        x += shownWidth(c);
        // Each divider sits on the last pixel of its column.
        p.drawLine(x - 1, 0, x - 1, all.height());
    }
    p.drawLine(0, header - 1, all.width(), header - 1);
}

} // namespace vz::gui
