#include "registers/account_lookup.h"

#include "registers/lookup_dialog.h"

namespace vz::registers {

bool CHECKCON(const LookupCaller& caller) { return checkLookup(accountLookup(), caller); }

bool PESQCON(bool doubleClickPick, const LookupCaller& caller)
{
    return listLookup(accountLookup(), doubleClickPick, caller);
}

QString NOMECON(const LookupCaller& caller) { return nameOfEntryCode(accountLookup(), caller); }

} // namespace vz::registers
