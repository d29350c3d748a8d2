#pragma once
// What every bound control shares: a redraw from its variable (Refresh) and an
// optional enabling condition (When) that its dialog re-evaluates as the focus
// moves. Mixed into the Qt widget classes of the controls.
#include <QString>
#include <QWidget>
#include <functional>

namespace vz::gui {

class Control {
public:
    virtual ~Control() = default;

    // Redraws the control from its variable.
    virtual void Refresh() {}

    void setWhen(std::function<bool()> when) { when_ = std::move(when); }

    // Enables or disables the widget by its condition; controls without one stay as they are.
    void evalWhen(QWidget& self) const
    {
        if (when_)
            self.setEnabled(when_());
    }

    // A cancel control takes the focus without the validation of the field left.
    void setCancel(bool cancel) { cancel_ = cancel; }
    bool isCancel() const { return cancel_; }

    // Whether leaving the control runs a check (a field's validation) that
    // keeps the focus when it fails; checkLeaving runs it where it stands.
    virtual bool checksLeaving() const { return false; }
    virtual bool checkLeaving() { return true; }

private:
    std::function<bool()> when_;
    bool cancel_ = false;
};

// A validation that refused to let the focus go to `target` marks it, so that a
// button whose press was refused does not act on the click that follows.
void noteFocusRefused(QWidget* target);
// True (and the mark cleared) when the focus last refused was meant for `target`.
bool takeFocusRefused(const QWidget* target);

// Re-evaluates the enabling condition of every control below a widget.
void evalWhenAll(QWidget& root);

} // namespace vz::gui
