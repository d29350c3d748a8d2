#pragma once
// The input field of the feature dialogs: an edit field that shows purple text
// on yellow while it has the focus and gets back, when it loses it, the
// colours it had when it gained it.
#include "platform/gui/get.h"

#include <optional>
#include <utility>
#include <vector>

namespace vz::gui {
class TDialog;
class TSButton;
} // namespace vz::gui

namespace vz::session {

using gui::Colour;

class CorGet : public gui::TGet {
    Q_OBJECT
public:
    using TGet::TGet;

    std::optional<Colour> nClrForeFocus = gui::NRGB(128, 0, 128); // 8388736
    std::optional<Colour> nClrBackFocus = gui::NRGB(255, 255, 0); // 65535
    std::optional<Colour> nOldClrFore;
    std::optional<Colour> nOldClrBack;

    bool GotFocus() override;
    bool LostFocus(QWidget* newFocus) override;
};

// The twin of CorGet in white on blue; no dialog creates it.
class VoTget : public CorGet {
public:
    template <class... Args>
    explicit VoTget(Args&&... args) : CorGet(std::forward<Args>(args)...)
    {
        nClrForeFocus = gui::NRGB(255, 255, 255); // 16777215
        nClrBackFocus = gui::NRGB(0, 0, 255);     // 16711680
    }
};

// What "&Ok" checks before it closes. Its press always runs the check of the
// field that has the focus; EveryField then checks the others too (a field
// never entered has not been checked yet), leaving the focus in the first
// that refuses; FocusedField lets a field never entered keep its value.
enum class OkChecks { EveryField, FocusedField };

// The "&Ok" ("ok.bmp") and "&Cancela" ("cancela.bmp") bitmap buttons of a
// dialog of fields, for the caller to place: Ok checks the fields as `checks`
// says, then sets `saved` and closes the dialog; Cancela, the dialog's cancel
// button, clears `saved` and closes it.
std::pair<gui::TSButton*, gui::TSButton*> addOkCancela(gui::TDialog& dialog, const std::vector<CorGet*>& fields,
                                                        bool& saved, OkChecks checks = OkChecks::EveryField);

} // namespace vz::session
