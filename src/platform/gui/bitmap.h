#pragma once
// Pictures: a bitmap control (TBitmap), tiled background brushes and the
// drawn brick pattern of the main window.
#include <QBrush>
#include <QLabel>

namespace vz::gui {

class TBitmap : public QLabel {
    Q_OBJECT
public:
    // A missing or unreadable file leaves the control empty.
    TBitmap(QWidget* parent, const QString& file, const QString& name = {}, bool stretch = false);
    bool isEmpty() const;
};

// The picture of a file, or a null pixmap when it is missing.
QPixmap loadBitmap(const QString& file);

// Fills a widget's background with a picture repeated as a pattern.
void setBackgroundBrush(QWidget& widget, const QBrush& brush);
QBrush tiledBrush(const QString& file);
// The brick pattern (drawn, not read from a file).
QBrush brickBrush();

} // namespace vz::gui
