#pragma once
// The lookups' list dialog and the two ways in: the check of a typed code,
// which opens the list on a miss, and the list itself.
#include "registers/lookup.h"

class QWidget;

namespace vz::gui {
class TBtnBmp;
}

#include <QString>

#include <functional>
#include <vector>

namespace vz::registers {

// A button of the list beyond the searches and "&Sair" (the history list's
// register operations). It acts on the table; the list is then redrawn and
// gets the focus back.
struct ListButton {
    QString caption;
    QString toolTip;
    QString bitmap; // file of the data folder
    std::function<void()> action;
};

// The list's searches with the kit's input box ("Procura"): a cancel changes
// nothing more than the order a company search sets first.
void searchByCode(const LookupDef& def);
void searchByName(const LookupDef& def);

// Runs the list, modal, on the register in its initial order from the first
// record. True when the operator picked: Enter on a row gives true, a double
// click gives `doubleClickPick`; "&Sair", Escape and the close box give false.
// The area stays in the order and on the record where the list ended.
bool showList(const LookupDef& def, bool doubleClickPick, const std::vector<ListButton>& extraButtons = {});

// The list as a lookup: after a pick the caller's buffers and controls take
// the record (and its code control the focus, where the caller confirms the
// code again). Always true.
bool listLookup(const LookupDef& def, bool doubleClickPick, const LookupCaller& caller,
                const std::vector<ListButton>& extraButtons = {});

// The check of a typed code: found, the record goes to the caller; missing,
// the miss message, then the list from the first record, and the caller gets
// whatever record the list ended on. Always true (a validation that passes).
bool checkLookup(const LookupDef& def, const LookupCaller& caller,
                 const std::vector<ListButton>& extraButtons = {});

// The magnifier beside a code field ("lupa2.bmp" of the data folder) that opens
// the lookup's list. It never takes the focus: Enter in the code field moves
// on to the next field, not to the button.
gui::TBtnBmp* magnifierButton(QWidget* parent, const QString& name, std::function<void()> openList);

} // namespace vz::registers
