#include "upkeep/progress_box.h"

#include "platform/gui/dialog.h"
#include "platform/gui/meter.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/msgmeter.h"
#include "platform/gui/say.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

namespace vz::upkeep {

namespace {

// The progress box's controls as the routine's Progress; each change lets the
// window messages through, as the program's long jobs do. The box's cancel
// flag is not consulted: the table routines always run to their end.
class MeterProgress : public data::Progress {
public:
    MeterProgress(gui::TMeter& meter, gui::TSay& text, gui::TDialog& box)
        : meter_(meter), text_(text), box_(box) {}
    void setText(const QString& text) override { text_.SetText(text); refresh(); }
    void setTitle(const QString& title) override { box_.setWindowTitle(title); refresh(); }
    void setTotal(int total) override { meter_.SetTotal(total); refresh(); }
    void setPosition(int position) override { meter_.Set(std::min(position, meter_.Total())); refresh(); }
    void tell(const data::Notice& notice) override
    {
        if (notice.kind == data::Notice::Kind::Alert)
            gui::MSGALERT(notice.text, notice.title);
        else
            gui::MSGINFO(notice.text, notice.title);
    }

private:
    static void refresh() { QCoreApplication::processEvents(); }
    gui::TMeter& meter_;
    gui::TSay& text_;
    gui::TDialog& box_;
};

} // namespace

void runInMeter(const QString& text, const QString& title, const std::function<void(data::Progress&)>& work,
                CancelButton cancel)
{
    // An error of the routine leaves the dialog first: unwinding through the
    // dialog's own event loop would leave the dialog pointing at a loop that
    // is gone.
    std::exception_ptr failure;
    const gui::MeterAction action = [&](gui::TMeter& meter, gui::TSay& say, gui::TDialog& box, bool&) {
        MeterProgress progress(meter, say, box);
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (cancel == CancelButton::Shown)
        gui::MSGMETER(action, text, title);
    else
        gui::progressBox(action, text, title);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vz::upkeep
