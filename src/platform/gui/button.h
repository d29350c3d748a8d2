#pragma once
// A push button (TButton) with its action, and the press rule every button of
// the program follows: a click, its Alt+letter, Enter or Space on it, or a
// default button's Enter acts only once the field that has the focus has been
// left for the button, exactly as a click or Tab leaves it, so the field's
// check runs first and a refusal keeps the focus there. A cancel button is
// pressed without that check.
#include "platform/gui/control.h"

#include <QPushButton>
#include <functional>

class QKeyEvent;

namespace vz::gui {

class TButton : public QPushButton, public Control {
    Q_OBJECT
public:
    TButton(QWidget* parent, const QString& caption, std::function<void()> action = {});

    void setAction(std::function<void()> action) { action_ = std::move(action); }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> action_;
};

// Connects a button's click to its action, which runs when pressAccepted lets it.
void connectAction(QAbstractButton& button, const std::function<void()>& action);

// Whether a press of the button may act (see above).
bool pressAccepted(QAbstractButton& button);

// Enter on a focused button presses it, as Space does; true when the key was taken.
bool pressOnEnter(QAbstractButton& button, const QKeyEvent& event);

// The button's own Alt+letter presses it at once; true when the event was taken.
// Qt's press shows the button down and clicks 100 ms later, which a window
// opened by the button would add to its opening. An Alt+letter shared by
// several buttons is left to Qt (it moves the focus among them).
bool pressOnShortcut(QAbstractButton& button, QEvent& event);

} // namespace vz::gui
