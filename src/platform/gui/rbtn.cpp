#include "platform/gui/rbtn.h"

#include "platform/gui/menu.h"

#include <QPainter>

namespace vz::gui {

TRBtn::TRBtn(QWidget* parent, const QString& caption, const QString& bitmapFile, std::function<void()> action)
    : TBtnBmp(parent, caption, bitmapFile, std::move(action))
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (popup_)
            popup_->popup(mapToGlobal(rect().bottomLeft()));
    });
}

void TRBtn::setPopup(TMenu* menu)
{
    popup_ = menu;
    menu->setParent(this, menu->windowFlags());
}

void TRBtn::setBorder(Colour inner, Colour outer, bool rounded)
{
    inner_ = inner;
    outer_ = outer;
    rounded_ = rounded;
    update();
}

void TRBtn::paintFrame(QPainter& painter)
{
    const qreal radius = rounded_ ? 6 : 0;
    painter.setRenderHint(QPainter::Antialiasing, rounded_);
    painter.setBrush(toQColor(backColour()));
    painter.setPen(outer_ ? toQColor(*outer_) : QColor(Qt::gray));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (inner_) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(toQColor(*inner_));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
}

} // namespace vz::gui
