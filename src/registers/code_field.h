#pragma once
// A code field checked by its register's lookup, with the name beside it and
// a magnifier button that opens the register's list: the entry form, the
// entries' filter and the ledger's dialog use it.
#include "registers/lookup.h"
#include "registers/register_form.h"

#include <functional>

namespace vz::gui {
class TBtnBmp;
}

namespace vz::registers {

// One register's lookups (CHECKHIS/PESQHIS or CHECKCON/PESQCON).
struct RegisterLookups {
    std::function<bool(const LookupCaller&)> check;
    std::function<bool(bool, const LookupCaller&)> list;
};
RegisterLookups historyLookups();
RegisterLookups accountLookups();

// The name label and the magnifier of a code field, for the caller to place
// (and to let the label widen to a long name once placed).
struct CodeLookupControls {
    gui::TSay* name = nullptr;
    gui::TBtnBmp* magnifier = nullptr;
};

// Gives `get` (a code field over `code`) its lookup: the name label
// `nameName` showing `name` and the magnifier, both on the field's dialog.
// Leaving the field checks a typed code; an empty one opens the list when
// `emptyOpensList`, otherwise it passes. Either way the field lets the focus go.
CodeLookupControls addCodeLookup(session::CorGet& get, const QString& nameName, const RegisterLookups& lookups,
                                 bool emptyOpensList, QString& code, QString& name);

// A code row of a register form: the label, the code field ("999", 15 wide)
// at the form's field column, the magnifier at column 70 and the name at
// `nameColumn`.
struct CodeRow {
    QString label;
    QString codeName; // "OCODIHIS"
    QString nameName; // "ONOMEHIS"
    int row = 0;
    int nameColumn = 85;
    bool emptyOpensList = false;
};
void addCodeRow(RegisterForm& form, const CodeRow& layout, const RegisterLookups& lookups, QString& code,
                QString& name);

} // namespace vz::registers
