#include "session/corget.h"

#include "platform/gui/btnbmp.h"
#include "platform/gui/dialog.h"

namespace vz::session {

bool CorGet::GotFocus()
{
    if (nClrForeFocus && nClrBackFocus) {
        nOldClrFore = nClrText();
        nOldClrBack = nClrPane();
        SetColor(*nClrForeFocus, *nClrBackFocus);
    }
    return TGet::GotFocus();
}

bool CorGet::LostFocus(QWidget* newFocus)
{
    // The saved colours are there whenever GotFocus ran; a field that never
    // gained the focus keeps its own.
    if (nClrForeFocus && nClrBackFocus && nOldClrFore && nOldClrBack)
        SetColor(*nOldClrFore, *nOldClrBack);
    return TGet::LostFocus(newFocus);
}

std::pair<gui::TSButton*, gui::TSButton*> addOkCancela(gui::TDialog& dialog, const std::vector<CorGet*>& fields,
                                                        bool& saved, OkChecks checks)
{
    const std::vector<CorGet*> checked = checks == OkChecks::EveryField ? fields : std::vector<CorGet*>{};
    auto* ok = new gui::TSButton(&dialog, QStringLiteral("&Ok"), QStringLiteral("ok.bmp"), [&dialog, checked, &saved] {
        for (CorGet* field : checked) {
            if (!field->checkLeaving()) {
                field->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        saved = true;
        dialog.End(true);
    });
    auto* cancel = new gui::TSButton(&dialog, QStringLiteral("&Cancela"), QStringLiteral("cancela.bmp"), [&dialog, &saved] {
        saved = false;
        dialog.End(false);
    });
    cancel->setCancel(true);
    return {ok, cancel};
}

} // namespace vz::session
