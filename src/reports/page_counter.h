#pragma once
// The company's page counter PAGINAS in SEMPRE06 (work area emp): the last
// page of the official book issued, which the official book offers and writes
// back and the page counter dialog corrects.
#include <QString>

namespace vz::reports {

// Positions emp (order 1) on the company's record; its PAGINAS, or 0 when the
// company is missing.
int seekPageCounter(const QString& company);

// Selects emp, locks its current record (TRAVAREG) and stores PAGINAS. False,
// writing nothing, when the lock is refused or emp stands on no record. The
// lock stays until the next lock in emp or until the table closes.
bool storePageCounter(int pages);

} // namespace vz::reports
