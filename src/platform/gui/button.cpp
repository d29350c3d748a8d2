#include "platform/gui/button.h"

#include "platform/gui/held_failure.h"

namespace vz::gui {

void connectAction(QAbstractButton& button, const std::function<void()>& action)
{
    QObject::connect(&button, &QAbstractButton::clicked, &button, [&button, &action] {
        if (takeFocusRefused(&button))
            return;
        if (action)
            guarded(action);
    });
}

TButton::TButton(QWidget* parent, const QString& caption, std::function<void()> action)
    : QPushButton(caption, parent), action_(std::move(action))
{
    setObjectName(caption);
    connectAction(*this, action_);
}

void TButton::focusInEvent(QFocusEvent* event)
{
    takeFocusRefused(this);
    QPushButton::focusInEvent(event);
}

} // namespace vz::gui
