#pragma once
// The register lists as their text path needs them: each list's register,
// title and order question, and the list's report text file, free of dialogs.
#include "registers/list_pages.h"
#include "registers/list_reports.h"
#include "registers/lookup.h"

#include <QString>

namespace vz::registers {

struct ListForm {
    const LookupDef& lookup; // the register's alias and its code and name fields
    QString title;
    QString question; // the order question; none for the company list
    bool withType = false;

    CodedList fields() const { return {lookup.codeField, lookup.nameField, withType}; }
    table::WorkArea& area() const { return selectRegister(lookup); }
};

ListForm formOf(RegisterList list);

// The company list's header: the firm name SRASOEMP and today's date.
CompanyListHeader companyHeader();

} // namespace vz::registers
