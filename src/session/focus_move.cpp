#include "session/focus_move.h"

#include "platform/gui/timer.h"

#include <QPointer>
#include <QWidget>

namespace vz::session {

bool XSETFOCUS(QWidget* control)
{
    QPointer<QWidget> target(control);
    QObject* owner = control->parentWidget() ? static_cast<QObject*>(control->parentWidget()) : control;
    auto* timer = new gui::TTimer(
        10,
        [target] {
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        },
        owner, true);
    timer->Activate();
    return true;
}

} // namespace vz::session
