#include "shell/icone.h"

#include <QPainter>
#include <QPixmap>

namespace vz::shell {

QIcon programIcon()
{
    // An open green book on a dark red tile, at the sizes the title bar asks.
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(128, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        const qreal m = size / 5.0;
        painter.setBrush(QColor(240, 240, 220));
        painter.drawRect(QRectF(m, m, size / 2.0 - m, size - 2 * m));
        painter.setBrush(QColor(0, 128, 64));
        painter.drawRect(QRectF(size / 2.0, m, size / 2.0 - m, size - 2 * m));
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace vz::shell
