/*
 * Loads pictures only from files that exist, returning a null pixmap otherwise, and builds on that
 * a label control, a tiled background brush and the painted brick tile. An empty control or empty
 * brush stands for a missing file.
 */
#include "platform/gui/bitmap.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace vz::gui {

QPixmap loadBitmap(const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    return QPixmap(file);
}

TBitmap::TBitmap(QWidget* parent, const QString& file, const QString& name, bool stretch)
    : QLabel(parent)
{
    // The file path names the control when no name is given.
    setObjectName(name.isEmpty() ? file : name);
    setScaledContents(stretch);
    const QPixmap pixmap = loadBitmap(file);
    if (!pixmap.isNull())
        setPixmap(pixmap);
}

bool TBitmap::isEmpty() const { return pixmap().isNull(); }

void setBackgroundBrush(QWidget& widget, const QBrush& brush)
{
    QPalette p = widget.palette();
    p.setBrush(QPalette::Window, brush);
    widget.setPalette(p);
    // Without autoFillBackground a plain child widget would not paint its Window brush.
    widget.setAutoFillBackground(true);
}

QBrush tiledBrush(const QString& file)
{
    const QPixmap pixmap = loadBitmap(file);
    // A missing file gives a default QBrush, which paints nothing.
    return pixmap.isNull() ? QBrush() : QBrush(pixmap);
}

QBrush brickBrush()
{
    // Two courses of bricks with staggered joints, 8 pixels high each.
    QPixmap tile(32, 16);
    tile.fill(QColor(128, 0, 0));
    QPainter p(&tile);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(0, 7, 31, 7);
    p.drawLine(0, 15, 31, 15);
    // Upper-course joints at x 15 and 31, lower at 7 and 23: each course is offset by half of a
    // 16-pixel brick.
    p.drawLine(15, 0, 15, 7);
    p.drawLine(31, 0, 31, 7);
    p.drawLine(7, 8, 7, 15);
    p.drawLine(23, 8, 23, 15);
    return QBrush(tile);
}

} // namespace vz::gui
