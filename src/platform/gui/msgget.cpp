#include "platform/gui/msgget.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/boxscript.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/say.h"
#include "platform/text/date_text.h"

namespace vz::gui {

namespace {

// Runs the box on a copy of the variable; Ok copies it back.
template <class T>
bool runBox(const QString& title, const QString& prompt, T& value, const QString& bitmap)
{
    T edited = value;
    TDialog dlg(title, 360, 130);
    auto* picture = new TBitmap(&dlg, bitmap, "bitmap");
    picture->setGeometry(10, 10, 48, 48);
    auto* say = new TSay(&dlg, "prompt", prompt);
    say->setGeometry(70, 10, 280, 20);
    auto* get = new TGet(&dlg, "edit", bindGet(edited));
    get->setGeometry(70, 35, 280, 22);
    bool ok = false;
    auto* okButton = new TButton(&dlg, "&Ok", [&] {
        ok = true;
        dlg.End();
    });
    okButton->setGeometry(170, 90, 80, 28);
    okButton->setDefault(true);
    auto* cancel = new TButton(&dlg, "&Cancel", [&] { dlg.End(false); });
    cancel->setCancel(true);
    cancel->setGeometry(260, 90, 80, 28);
    dlg.Activate([get] { get->setFocus(); });
    if (ok) {
        get->Assign();
        value = edited;
    }
    return ok;
}

} // namespace

bool MSGGET(const QString& title, const QString& prompt, QString& value, const QString& bitmap)
{
    if (BoxScript* script = BoxScript::active()) {
        const BoxAnswer answer = script->record(BoxKind::Get, prompt, title, true);
        if (answer.ok && !answer.text.isNull())
            value = answer.text.leftJustified(value.size(), u' ', true);
        return answer.ok;
    }
    return runBox(title, prompt, value, bitmap);
}

bool MSGGET(const QString& title, const QString& prompt, text::Date& value, const QString& bitmap)
{
    if (BoxScript* script = BoxScript::active()) {
        const BoxAnswer answer = script->record(BoxKind::Get, prompt, title, true);
        if (!answer.ok)
            return false;
        if (!answer.text.isNull()) {
            // A date the field would not take leaves the box open: here, a cancel.
            const auto typed = text::parseDateText(answer.text);
            if (!typed)
                return false;
            value = *typed;
        }
        return true;
    }
    return runBox(title, prompt, value, bitmap);
}

} // namespace vz::gui
