#pragma once
// A timer of a window (TTimer): runs its action every interval once activated,
// until End. A one-shot timer ends itself after the first run.
#include <QObject>
#include <QTimer>
#include <functional>

namespace vz::gui {

class TTimer : public QObject {
    Q_OBJECT
public:
    // The timer belongs to owner and ends with it.
    TTimer(int milliseconds, std::function<void()> action, QObject* owner, bool oneShot = false);

    void Activate();
    // Stops the timer and releases it once the current event is over.
    void End();
    bool isActive() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> action_;
    bool oneShot_;
};

} // namespace vz::gui
