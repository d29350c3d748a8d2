#pragma once
// The company lookup: the number field of the opening and change-company
// dialogs is checked against the company register (alias emp) and the
// company list picks one; either way the caller learns whether the chosen
// company has a password.
#include "registers/lookup.h"

namespace vz::registers {

const LookupDef& companyLookup();

// Validation of a company number field. Always true.
bool CHECKEMP(const LookupCaller& caller);
// The company list ("Consulta de Empresas"). Always true.
bool PESQEMP(bool doubleClickPick, const LookupCaller& caller);

} // namespace vz::registers
