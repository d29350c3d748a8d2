#include "app/layout/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vz::app {
namespace {

// Pictograms are drawn in a unit square (0..1) scaled to the tile's inner area.
void drawPictogram(QPainter& p, Pictogram pictogram)
{
    QPen pen(Qt::white, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (pictogram) {
    case Pictogram::Letters:
        break;
    case Pictogram::Check:
        p.drawPolyline(QPolygonF({{0.15, 0.55}, {0.4, 0.8}, {0.85, 0.22}}));
        break;
    case Pictogram::Cross:
        p.drawLine(QPointF(0.2, 0.2), QPointF(0.8, 0.8));
        p.drawLine(QPointF(0.8, 0.2), QPointF(0.2, 0.8));
        break;
    case Pictogram::Magnifier:
        p.drawEllipse(QPointF(0.42, 0.42), 0.25, 0.25);
        p.drawLine(QPointF(0.6, 0.6), QPointF(0.88, 0.88));
        break;
    case Pictogram::Power:
        p.drawArc(QRectF(0.15, 0.2, 0.7, 0.7), 60 * 16, -300 * 16);
        p.drawLine(QPointF(0.5, 0.1), QPointF(0.5, 0.5));
        break;
    case Pictogram::Plus:
        p.drawLine(QPointF(0.5, 0.15), QPointF(0.5, 0.85));
        p.drawLine(QPointF(0.15, 0.5), QPointF(0.85, 0.5));
        break;
    case Pictogram::Minus:
        p.drawLine(QPointF(0.15, 0.5), QPointF(0.85, 0.5));
        break;
    case Pictogram::Pencil:
        p.drawPolygon(QPolygonF({{0.2, 0.8}, {0.25, 0.6}, {0.7, 0.15}, {0.85, 0.3}, {0.4, 0.75}}));
        break;
    case Pictogram::Eye: {
        QPainterPath eye;
        eye.moveTo(0.1, 0.5);
        eye.quadTo(0.5, 0.1, 0.9, 0.5);
        eye.quadTo(0.5, 0.9, 0.1, 0.5);
        p.drawPath(eye);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.5, 0.5), 0.1, 0.1);
        break;
    }
    case Pictogram::Printer:
        p.drawRect(QRectF(0.3, 0.12, 0.4, 0.25));
        p.drawRect(QRectF(0.12, 0.37, 0.76, 0.3));
        p.drawRect(QRectF(0.3, 0.6, 0.4, 0.28));
        break;
    case Pictogram::Funnel:
        p.drawPolygon(QPolygonF({{0.12, 0.18}, {0.88, 0.18}, {0.58, 0.52}, {0.58, 0.85}, {0.42, 0.75}, {0.42, 0.52}}));
        break;
    case Pictogram::Exit:
        p.drawPolyline(QPolygonF({{0.55, 0.2}, {0.2, 0.2}, {0.2, 0.8}, {0.55, 0.8}}));
        p.drawLine(QPointF(0.4, 0.5), QPointF(0.88, 0.5));
        p.drawPolyline(QPolygonF({{0.72, 0.34}, {0.88, 0.5}, {0.72, 0.66}}));
        break;
    }
}

QFont fittingFont(const QString& text, const QRectF& box, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    font.setPixelSize(std::max(6, static_cast<int>(box.height() * 0.6)));
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QImage blankImage(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

} // namespace

QImage drawTile(const TileSpec& look)
{
    QImage image = blankImage(look.width, look.height, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0.5, 0.5, look.width - 1.0, look.height - 1.0);
    const qreal radius = std::min(look.width, look.height) / 6.0;
    p.setPen(look.colour.darker(140));
    p.setBrush(look.colour);
    p.drawRoundedRect(tile, radius, radius);
    const QRectF inner = tile.adjusted(tile.width() * 0.12, tile.height() * 0.12, -tile.width() * 0.12,
                                       -tile.height() * 0.12);
    if (look.pictogram == Pictogram::Letters) {
        p.setPen(Qt::white);
        p.setFont(fittingFont(look.letters, inner, true));
        p.drawText(inner, Qt::AlignCenter, look.letters);
        return image;
    }
    const qreal side = std::min(inner.width(), inner.height());
    p.translate(inner.center().x() - side / 2, inner.center().y() - side / 2);
    p.scale(side, side);
    drawPictogram(p, look.pictogram);
    return image;
}

QImage drawOpeningPicture(const QString& title)
{
    QImage image = blankImage(281, 200, QColor(0, 64, 96));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A ledger page with ruled lines under the title.
    const QRectF page(40, 70, 201, 110);
    p.setPen(QColor(180, 180, 160));
    p.setBrush(QColor(250, 248, 235));
    p.drawRect(page);
    p.setPen(QColor(150, 180, 210));
    for (qreal y = page.top() + 14; y < page.bottom(); y += 12)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    p.setPen(QColor(200, 60, 60));
    p.drawLine(QPointF(page.left() + 140, page.top() + 4), QPointF(page.left() + 140, page.bottom() - 4));
    const QRectF titleBox(8, 14, 265, 44);
    p.setPen(Qt::white);
    p.setFont(fittingFont(title, titleBox, true));
    p.drawText(titleBox, Qt::AlignCenter, title);
    return image;
}

QImage drawSelectorPicture(const QString& title)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0, 64, 96));
    sky.setColorAt(1, QColor(0, 128, 128));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF titleBox(60, 380, 680, 80);
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(fittingFont(title, titleBox, true));
    p.drawText(titleBox, Qt::AlignCenter, title);
    return image;
}

} // namespace vz::app
