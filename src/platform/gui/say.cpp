#include "platform/gui/say.h"

#include "platform/gui/held_failure.h"

namespace vz::gui {

namespace {
// Pixels kept free between a widened text and its window's edge.
constexpr int kWindowMargin = 8;
} // namespace

TSay::TSay(QWidget* parent, const QString& name, const QString& text) : QLabel(text, parent)
{
    setObjectName(name);
}

TSay::TSay(QWidget* parent, const QString& name, std::function<QString()> text)
    : QLabel(parent), text_(std::move(text))
{
    setObjectName(name);
    Refresh();
}

void TSay::SetText(const QString& text)
{
    setText(text);
    fitText();
}

void TSay::setFitsText(bool on)
{
    fitsText_ = on;
    fitText();
}

void TSay::fitText()
{
    if (!fitsText_)
        return;
    resize(std::max(width(), sizeHint().width()), height());
    QWidget* shownIn = window();
    if (shownIn == this)
        return;
    const int right = mapTo(shownIn, QPoint(width(), 0)).x() + kWindowMargin;
    if (right > shownIn->width())
        shownIn->resize(right, shownIn->height());
}

void TSay::SetColor(Colour text, Colour back)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(text));
    p.setColor(QPalette::Window, toQColor(back));
    setPalette(p);
    setAutoFillBackground(true);
}

void TSay::Refresh()
{
    if (text_)
        SetText(guarded(QString(), text_));
}

} // namespace vz::gui
