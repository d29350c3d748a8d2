#include "platform/gui/say.h"

#include "platform/gui/held_failure.h"

namespace vz::gui {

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

void TSay::SetText(const QString& text) { setText(text); }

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
        setText(guarded(QString(), text_));
}

} // namespace vz::gui
