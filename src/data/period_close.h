#pragma once
// The period close: every entry of the company's book dated up to the closing
// date moves into the backup table, and one carried-balance entry holding
// their balance takes their place.
#include "data/progress.h"
#include "data/table_paths.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <optional>

namespace vz::data {

// The dialog's first date: the book's first entry in date order (empty for an
// empty book). Needs the tables of openPeriodTables.
text::Date firstBookDate();

// The close after Ok, on the tables of openPeriodTables: first what a stopped
// run left is finished, then the entries up to `until` move in date order
// (one locked elsewhere stays, uncounted) and the carried-balance entry is
// appended. Returns SALDO, the balance of the moved entries; std::nullopt
// when the entry of a stopped run is locked elsewhere or an append was
// refused (the operator is told through `progress`, nothing else changed).
// The meter of `progress` counts the entries passed out of those up to `until`.
std::optional<text::Decimal> closePeriod(const Folders& folders, const text::Date& until, Progress& progress);

// "Data Final:dd/mm/yyyy Saldo Final:" + the balance in "@E 999,999.99".
QString closingMessage(const text::Date& until, const text::Decimal& balance);

} // namespace vz::data
