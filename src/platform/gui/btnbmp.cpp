/*
 * TBtnBmp paints a framed button with its bitmap centred above a word-wrapped caption, and takes
 * its presses through the shared button rules. connectAction ties the click to the action through
 * pressAccepted, event lets pressOnShortcut take the button's own Alt+letter before Qt sees it,
 * and keyPressEvent lets pressOnEnter make Enter press it. TSButton only recolours itself: teal on
 * white at rest, white on teal while the mouse is over it.
 */
#include "platform/gui/btnbmp.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace vz::gui {

// The frame's fill starts as the style's button colour until SetColor replaces it. connectAction
// keeps a reference to action_, so the member must be set before the call, and a later setAction
// changes what the click runs.
TBtnBmp::TBtnBmp(QWidget* parent, const QString& caption, const QString& bitmapFile,
                 std::function<void()> action)
    : QAbstractButton(parent), action_(std::move(action)), bitmap_(loadBitmap(bitmapFile)),
      back_(fromQColor(palette().color(QPalette::Button)))
{
    setObjectName(caption);
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    connectAction(*this, action_);
}

void TBtnBmp::SetColor(Colour text, Colour back)
{
    text_ = text;
    back_ = back;
    update();
}

// The bitmap's width or the one-line caption's width, whichever is wider, and the two heights
// stacked, each plus 8. For example, a 32x32 bitmap with a 50x16 caption asks for 58x56.
QSize TBtnBmp::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return {std::max(bitmap_.width(), textSize.width()) + 8, bitmap_.height() + textSize.height() + 8};
}

bool TBtnBmp::event(QEvent* event)
{
    return pressOnShortcut(*this, *event) || QAbstractButton::event(event);
}

void TBtnBmp::focusInEvent(QFocusEvent* event)
{
    // The button has the focus now, so an earlier refusal noted for it must not cancel its next
    // press, which pressAccepted checks first.
    takeFocusRefused(this);
    QAbstractButton::focusInEvent(event);
}

void TBtnBmp::keyPressEvent(QKeyEvent* event)
{
    if (!pressOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

void TBtnBmp::paintFrame(QPainter& painter)
{
    // The outline is black while pressed and gray otherwise. It is shrunk by one pixel so that its
    // right and bottom edges fall inside the widget.
    painter.setPen(isDown() ? Qt::black : Qt::gray);
    painter.setBrush(toQColor(back_));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TBtnBmp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(painter);
    const QRect inner = rect().adjusted(3, 3, -3, -3);
    // Long captions wrap onto a second line under the picture.
    const int textFlags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;
    // The caption's height is measured wrapped to the inner width, so a two-line caption keeps two
    // lines free under the picture. An empty caption keeps none.
    const int textHeight = text().isEmpty() ? 0 : fontMetrics().boundingRect(inner, textFlags, text()).height();
    QRect textRect = inner;
    if (!bitmap_.isNull()) {
        const QRect pictureArea(inner.left(), inner.top(), inner.width(), inner.height() - textHeight);
        // A bitmap that fits is drawn at its own size; a larger one is scaled down with its aspect
        // ratio kept, so a 64x64 bitmap in a 40x50 area shows as 40x40. Bitmaps are never
        // enlarged.
        const QPixmap shown = bitmap_.size().boundedTo(pictureArea.size()) == bitmap_.size()
                                  ? bitmap_
                                  : bitmap_.scaled(pictureArea.size(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation);
        QRect target(QPoint(), shown.size());
        target.moveCenter(pictureArea.center());
        painter.drawPixmap(target, shown);
        // The caption goes below the picture area. Without a bitmap it is centred in the whole
        // inner rectangle.
        textRect.setTop(pictureArea.bottom() + 1);
    }
    painter.setPen(isEnabled() ? toQColor(text_) : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, textFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = inner;
        // Shown however the focus came (Enter in a field moves it on too), so
        // the keyboard always shows which button Enter presses.
        option.state |= QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

TSButton::TSButton(QWidget* parent, const QString& caption, const QString& bitmapFile,
                   std::function<void()> action)
    : TBtnBmp(parent, caption, bitmapFile, std::move(action))
{
    // The hover handlers below swap these two colours and then pass the event on to the base
    // class.
    SetColor(kTeal, kWhite);
}

void TSButton::enterEvent(QEnterEvent* event)
{
    SetColor(kWhite, kTeal);
    TBtnBmp::enterEvent(event);
}

void TSButton::leaveEvent(QEvent* event)
{
    SetColor(kTeal, kWhite);
    TBtnBmp::leaveEvent(event);
}

} // namespace vz::gui
