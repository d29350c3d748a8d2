/*
 * TDialog runs modally in an event loop of its own under a HeldFailureScope. Every close, whether
 * End, Esc or the close box, passes through done, which asks valid_ first. Once the loop ends, the
 * dialog hides, gives the window below its activation back, and then rethrows any held failure.
 * activeWindow tries the active modal widget first, then the active window, then the first visible
 * top-level window that is not minimized.
 */
#include "platform/gui/dialog.h"

#include "platform/gui/control.h"
#include "platform/gui/held_failure.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace vz::gui {

QWidget* activeWindow()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized())
            return w;
    return nullptr;
}

void activateBelow(const QWidget& closed)
{
    if (QWidget* below = closed.parentWidget())
        below->window()->activateWindow();
}

TDialog::TDialog(const QString& title, int width, int height, QWidget* parent, const QString& name)
    : QDialog(parent ? parent : activeWindow())
{
    setWindowTitle(title);
    setObjectName(name.isEmpty() ? title : name);
    resize(width, height);
}

bool TDialog::Activate(std::function<void()> onInit, std::function<bool()> valid)
{
    valid_ = std::move(valid);
    centre();
    evalWhenAll(*this);
    if (onInit)
        QTimer::singleShot(0, this, [onInit = std::move(onInit)] { guarded(onInit); });
    // A loop of our own rather than exec(): a failure held by an event handler
    // ends it, and the dialog must survive that to be closed and destroyed.
    setResult(QDialog::Rejected);
    setWindowModality(Qt::ApplicationModal);
    show();
    {
        QEventLoop loop;
        const HeldFailureScope scope(loop);
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    hide();
    const bool accepted = result() == QDialog::Accepted;
    activateBelow(*this);
    // The failure is rethrown only after the window below has been reactivated, so it is left
    // active either way.
    rethrowHeldFailure();
    return accepted;
}

void TDialog::centre()
{
    // The dialog is centred over the parent's top-level window if it has one, else over the
    // primary screen's area outside task bars.
    const QRect area = parentWidget() ? parentWidget()->window()->geometry()
                                      : QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
}

bool TDialog::End(bool ok)
{
    done(ok ? QDialog::Accepted : QDialog::Rejected);
    // Whether the dialog closed: it is still visible when valid_ refused.
    return !isVisible();
}

void TDialog::done(int result)
{
    // A check that returns false keeps the dialog open and the loop running.
    if (valid_ && !guarded(false, valid_))
        return;
    QDialog::done(result);
}

} // namespace vz::gui
