#include "platform/gui/hotkey.h"

#include "platform/gui/held_failure.h"

#include <QApplication>
#include <QKeyEvent>

namespace vz::gui {

namespace {

class KeyFilter : public QObject {
public:
    std::function<void()> action;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The key reaches the filter once per widget it travels through: act on
        // the first delivery only, to a widget (not its window handle).
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F9 && !key->isAutoRepeat() && action) {
                guarded(action);
                return true;
            }
        }
        return false;
    }
};

KeyFilter* filter = nullptr;

} // namespace

void setF9Action(std::function<void()> action)
{
    if (!filter) {
        filter = new KeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    filter->action = std::move(action);
}

} // namespace vz::gui
