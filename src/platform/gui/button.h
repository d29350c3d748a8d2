#pragma once
// A push button (TButton) with its action. A default button answers Enter in
// its dialog; a cancel button is pressed without the validation of the field
// that had the focus.
#include "platform/gui/control.h"

#include <QPushButton>
#include <functional>

namespace vz::gui {

class TButton : public QPushButton, public Control {
    Q_OBJECT
public:
    TButton(QWidget* parent, const QString& caption, std::function<void()> action = {});

    void setAction(std::function<void()> action) { action_ = std::move(action); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::function<void()> action_;
};

// Connects a button's click to its action, unless the focus it asked for was
// refused by the validation of the field being left.
void connectAction(QAbstractButton& button, const std::function<void()>& action);

} // namespace vz::gui
