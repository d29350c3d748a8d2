#pragma once
// The history-text lookup: a history code field checked against the history
// register (alias his) and the history list, which also offers the history
// register's include, alter and delete on the record it shows.
#include "registers/lookup.h"

#include <functional>

namespace vz::registers {

const LookupDef& historyLookup();

// Validation of a history code field. Always true.
bool CHECKHIS(const LookupCaller& caller);
// The history list ("Consulta de Historicos"). Always true.
bool PESQHIS(bool doubleClickPick, const LookupCaller& caller);

// The history text name of the current cash entry's code, into the caller's name
// buffer (VNOMEHIS); blanks when the code is missing.
QString NOMEHIS(const LookupCaller& caller);

// The history register's operations as the list's "&Incluir", "&Alterar" and
// "&Excluir" run them, on the list's table and current record. Until the
// register installs its own, each says that it is not available yet.
struct HistoryRegisterActions {
    std::function<void()> include;
    std::function<void()> alter;
    std::function<void()> remove;
};
void setHistoryRegisterActions(HistoryRegisterActions actions);

} // namespace vz::registers
