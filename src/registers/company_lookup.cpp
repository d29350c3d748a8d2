#include "registers/company_lookup.h"

#include "registers/lookup_dialog.h"

namespace vz::registers {

bool CHECKEMP(const LookupCaller& caller) { return checkLookup(companyLookup(), caller); }

bool PESQEMP(bool doubleClickPick, const LookupCaller& caller)
{
    return listLookup(companyLookup(), doubleClickPick, caller);
}

} // namespace vz::registers
