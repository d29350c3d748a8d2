#include "platform/gui/button.h"

#include "platform/gui/held_failure.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace vz::gui {

bool pressAccepted(QAbstractButton& button)
{
    // A mouse press moved the focus already, and the field refused it.
    if (takeFocusRefused(&button))
        return false;
    if (const auto* self = dynamic_cast<const Control*>(&button); self && self->isCancel())
        return true;
    QWidget* focused = button.window()->focusWidget();
    auto* field = dynamic_cast<Control*>(focused);
    if (!field || focused == &button || !field->checksLeaving())
        return true;
    // An Alt+letter, a default button or a call leaves the focus where it was:
    // move it to the button now, which runs the field's check on the way.
    if (focused->hasFocus() && (button.focusPolicy() & Qt::TabFocus)) {
        button.setFocus(Qt::ShortcutFocusReason);
        return !takeFocusRefused(&button);
    }
    // The focus cannot move (a window not active, a button that takes no
    // focus): the check runs where the field stands.
    return field->checkLeaving();
}

bool pressOnEnter(QAbstractButton& button, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (!event.isAutoRepeat() && button.isEnabled())
        button.click();
    return true;
}

bool pressOnShortcut(QAbstractButton& button, QEvent& event)
{
    if (event.type() != QEvent::Shortcut)
        return false;
    const auto& shortcut = static_cast<const QShortcutEvent&>(event);
    if (shortcut.isAmbiguous() || shortcut.key() != QKeySequence::mnemonic(button.text()))
        return false;
    // As Qt's own press: a checkable button takes the focus first.
    if (button.isCheckable() && (button.focusPolicy() & Qt::ClickFocus))
        button.setFocus(Qt::ShortcutFocusReason);
    button.click();
    return true;
}

void connectAction(QAbstractButton& button, const std::function<void()>& action)
{
    QObject::connect(&button, &QAbstractButton::clicked, &button, [&button, &action] {
        if (!pressAccepted(button))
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

bool TButton::event(QEvent* event)
{
    return pressOnShortcut(*this, *event) || QPushButton::event(event);
}

void TButton::focusInEvent(QFocusEvent* event)
{
    takeFocusRefused(this);
    QPushButton::focusInEvent(event);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (!pressOnEnter(*this, *event))
        QPushButton::keyPressEvent(event);
}

} // namespace vz::gui
