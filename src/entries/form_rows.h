#pragma once
// Rows that the entry form and the filter dialog share: a labelled date field
// and a code field checked by its register's lookup, with the name beside it
// and a magnifier button that opens the register's list.
#include "registers/lookup.h"
#include "registers/register_form.h"
#include "platform/text/date.h"

#include <functional>

namespace vz::entries {

// One register's lookups (CHECKHIS/PESQHIS or CHECKCON/PESQCON).
struct RegisterLookups {
    std::function<bool(const registers::LookupCaller&)> check;
    std::function<bool(bool, const registers::LookupCaller&)> list;
};
RegisterLookups historyLookups();
RegisterLookups accountLookups();

// A label at the form's label column and a date field (CorGet, Arial) at `column`.
shell::CorGet* addDateRow(registers::RegisterForm& form, const QString& label, const QString& name, int row,
                          int column, int width, text::Date& date);

// A code row: the label, the code field ("999", 15 wide) at the form's field column, the
// magnifier at column 70 and the name at `nameColumn`. Leaving the field
// checks a typed code; an empty one opens the list when `emptyOpensList`,
// otherwise it passes. Either way the field lets the focus go.
struct CodeRow {
    QString label;
    QString codeName; // "OCODIHIS"
    QString nameName; // "ONOMEHIS"
    int row = 0;
    int nameColumn = 85;
    bool emptyOpensList = false;
};
void addCodeRow(registers::RegisterForm& form, const CodeRow& layout, const RegisterLookups& lookups,
                QString& code, QString& name);

} // namespace vz::entries
