#include "platform/os/clock.h"

#include <optional>

namespace vz::os::clock {
namespace {

struct Override {
    std::optional<QDateTime> fixed;
    qint64 offsetMs = 0;
};

Override& clockState()
{
    static Override state;
    return state;
}

} // namespace

QDateTime now()
{
    const Override& o = clockState();
    return o.fixed ? *o.fixed : QDateTime::currentDateTime().addMSecs(o.offsetMs);
}

QDate today() { return now().date(); }

void setFixed(const QDateTime& moment) { clockState() = Override{moment, 0}; }

void setOffset(qint64 milliseconds) { clockState() = Override{std::nullopt, milliseconds}; }

void useRealTime() { clockState() = Override{}; }

} // namespace vz::os::clock
