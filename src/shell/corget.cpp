#include "shell/corget.h"

namespace vz::shell {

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

} // namespace vz::shell
