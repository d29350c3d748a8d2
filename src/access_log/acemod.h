#pragma once
// The access log: one record per use of a module in the table `acemod` of the
// working folder (alias `ace`), with the user, the day and the time.
#include <QString>

#include <optional>

namespace vz::access_log {

// Opens `acemod` shared in work area 1 (replacing what it held), logs the
// module, commits and closes all tables. True; nothing when another process
// holds the table.
std::optional<bool> ACEMOD(const QString& VMODULO);
// Logs the module in the already open `ace` and commits.
void ACEMOD2(const QString& VMODULO);
// Asks the reason of a deletion ("Motivo da Exclusão") and logs it with the
// module in the already open `ace`, without a commit. True; nothing when the
// operator cancels. (Its callers' two further arguments were never used.)
std::optional<bool> ACEMOD3(const QString& VMODULO);

} // namespace vz::access_log
