#pragma once
// A dialog built in code (TDialog). Activate runs it modally, centred over the
// active window (or the screen), with an optional start callback and a closing
// check that may refuse; End closes it through the same check.
#include <QDialog>
#include <functional>

namespace vz::gui {

class TDialog : public QDialog {
    Q_OBJECT
public:
    // Parent: the active window when none is given. Size in pixels.
    TDialog(const QString& title, int width, int height, QWidget* parent = nullptr,
            const QString& name = {});

    // Runs the dialog until End, Esc or the close box; onInit runs once it is
    // shown, valid is asked before every close. True when closed by End(true).
    bool Activate(std::function<void()> onInit = {}, std::function<bool()> valid = {});
    // Closes the dialog unless the closing check refuses. Returns whether it closed.
    bool End(bool ok = true);
    // Centres the dialog over the window below it (or the screen), as Activate
    // does; a dialog that changes its size while shown calls it again.
    void centre();

    void done(int result) override;

private:
    std::function<bool()> valid_;
};

// The window dialogs open over: the active window, else the first visible top-level one.
QWidget* activeWindow();

// Once a modal window (a dialog, a message box) has closed, gives the window
// below it its activation back: some platforms leave none active, and a window
// that is not active takes no focus moves, so a field whose check refused
// while a box was shown could not take the focus back.
void activateBelow(const QWidget& closed);

} // namespace vz::gui
