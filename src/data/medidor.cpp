#include "data/medidor.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/meter.h"
#include "platform/gui/say.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vz::data {

namespace {

// The dialog's controls as the routine's Progress; each change lets the
// window messages through, as the long jobs of the program do.
class MeterProgress : public Progress {
public:
    MeterProgress(gui::TDialog& dialog, gui::TSay& text, gui::TMeter& meter)
        : dialog_(dialog), text_(text), meter_(meter) {}
    void setText(const QString& text) override { text_.SetText(text); refresh(); }
    void setTitle(const QString& title) override { dialog_.setWindowTitle(title); refresh(); }
    void setTotal(int total) override { meter_.SetTotal(total); refresh(); }
    void setPosition(int position) override { meter_.Set(std::min(position, meter_.Total())); refresh(); }

private:
    static void refresh() { QCoreApplication::processEvents(); }
    gui::TDialog& dialog_;
    gui::TSay& text_;
    gui::TMeter& meter_;
};

// Under a test script the routine runs without a window; the text and titles
// it sets are not shown anywhere.
struct SilentProgress : Progress {
    void setText(const QString&) override {}
    void setTitle(const QString&) override {}
    void setTotal(int) override {}
    void setPosition(int) override {}
};

} // namespace

void runInMeter(const QString& text, const QString& title, const std::function<void(Progress&)>& work)
{
    if (gui::BoxScript* script = gui::BoxScript::active()) {
        script->record(gui::BoxKind::Meter, text, title, false);
        SilentProgress silent;
        work(silent);
        return;
    }
    gui::TDialog dialog(title, 340, 110);
    auto* layout = new QVBoxLayout(&dialog);
    auto* say = new gui::TSay(&dialog, QStringLiteral("OTEXTO"), text);
    auto* meter = new gui::TMeter(&dialog, QStringLiteral("OMETER"));
    // The cancel button has no effect on the table routines.
    auto* cancel = new gui::TButton(&dialog, QStringLiteral("&Cancel"));
    layout->addWidget(say);
    layout->addWidget(meter);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    bool finished = false;
    dialog.Activate(
        [&] {
            MeterProgress progress(dialog, *say, *meter);
            work(progress);
            finished = true;
            dialog.End();
        },
        [&] { return finished; });
}

} // namespace vz::data
