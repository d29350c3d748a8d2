#include "platform/gui/msgmeter.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/meter.h"
#include "platform/gui/say.h"

namespace vz::gui {

namespace {

void runBox(const MeterAction& action, const QString& text, const QString& title, bool offerCancel)
{
    TDialog box(title, 360, offerCancel ? 120 : 76);
    auto* say = new TSay(&box, "text", text);
    say->setGeometry(10, 10, 340, 20);
    auto* meter = new TMeter(&box, "meter");
    meter->setGeometry(10, 40, 340, 22);
    bool cancel = false;
    bool running = true;
    if (offerCancel) {
        auto* cancelButton = new TButton(&box, "&Cancel", [&] { cancel = true; });
        cancelButton->setCancel(true);
        cancelButton->setGeometry(140, 80, 80, 28);
    }

    if (BoxScript* script = BoxScript::active()) {
        script->record(BoxKind::Meter, text, title, false);
        action(*meter, *say, box, cancel);
        return;
    }
    box.Activate(
        [&] {
            action(*meter, *say, box, cancel);
            running = false;
            box.End();
        },
        [&] {
            // Closing while the action runs asks it to stop instead, where
            // the box offers that.
            if (running && offerCancel)
                cancel = true;
            return !running;
        });
}

} // namespace

void MSGMETER(const MeterAction& action, const QString& text, const QString& title)
{
    runBox(action, text, title, true);
}

void progressBox(const MeterAction& action, const QString& text, const QString& title)
{
    runBox(action, text, title, false);
}

} // namespace vz::gui
