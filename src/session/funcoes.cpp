#include "session/funcoes.h"

#include "platform/gui/timer.h"
#include "platform/os/sound.h"

#include <QPointer>
#include <QWidget>

namespace vz::shell {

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

bool BEEP()
{
    os::sound::tone(1000, 8);
    return true;
}

} // namespace vz::shell
