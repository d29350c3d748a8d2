#pragma once
// The period restore: backed-up entries move back into the company's book and
// the carried-balance entries are set right for what stays in the backup.
#include "data/progress.h"
#include "data/table_paths.h"
#include "platform/text/date.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vz::data {

// The dialog's dates: those of the backup's first and last records in record
// order (empty when it holds none). Needs the tables of openPeriodTables.
struct BackupDates {
    text::Date first;
    text::Date last;
};
BackupDates backupDates();

// The restore after Ok, on the tables of openPeriodTables: first what a
// stopped run left is finished, then the backed-up records up to `until` move
// back in record order (the scan stops at the first later one). When the
// backup held nothing, the book is left alone; otherwise its carried-balance
// entries are set for what stays (period_balance.h). Returns the number of
// records left in the backup; std::nullopt when the entry of a stopped run is
// locked elsewhere or an append was refused (the operator is told through
// `progress`). The meter of `progress` counts the records passed out of those
// up to `until`.
std::optional<std::uint32_t> restorePeriod(const Folders& folders, const text::Date& until, Progress& progress);

// What the operator reads when records stay in the backup.
QString entriesLeftMessage(std::uint32_t left);

} // namespace vz::data
