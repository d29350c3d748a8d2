#pragma once
// The account lookup: an account code field checked against the accounts
// register (alias con) and the account list.
#include "registers/lookup.h"

namespace vz::registers {

const LookupDef& accountLookup();

// Validation of an account code field. Always true.
bool CHECKCON(const LookupCaller& caller);
// The account list ("Consulta de Contas"). Always true.
bool PESQCON(bool doubleClickPick, const LookupCaller& caller);

// The account name of the current cash entry's code, into the caller's name
// buffer (VNOMECON); blanks when the code is missing.
QString NOMECON(const LookupCaller& caller);

} // namespace vz::registers
