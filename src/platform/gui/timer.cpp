#include "platform/gui/timer.h"

#include "platform/gui/held_failure.h"

namespace vz::gui {

TTimer::TTimer(int milliseconds, std::function<void()> action, QObject* owner, bool oneShot)
    : QObject(owner), action_(std::move(action)), oneShot_(oneShot)
{
    timer_.setInterval(milliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (oneShot_)
            End();
        if (action_)
            guarded(action_);
    });
}

void TTimer::Activate() { timer_.start(); }

void TTimer::End()
{
    timer_.stop();
    deleteLater();
}

} // namespace vz::gui
