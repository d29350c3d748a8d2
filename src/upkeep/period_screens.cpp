#include "upkeep/period_screens.h"

#include "data/period_close.h"
#include "data/period_restore.h"
#include "data/period_tables.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"
#include "upkeep/index_routines.h"
#include "upkeep/period_dialog.h"
#include "upkeep/progress_box.h"

#include <optional>

namespace vz::upkeep {

namespace {

// The book, history texts and backup, opened for a close or restore; a table
// held elsewhere is told.
bool openTables(const data::Folders& folders)
{
    if (data::openPeriodTables(folders))
        return true;
    gui::MSGINFO(data::kInUseExclusive, data::kInformationTitle);
    return false;
}

} // namespace

void GERAPER1()
{
    const data::Folders folders = data::sessionFolders();
    if (!openTables(folders))
        return;
    text::Date data1 = data::firstBookDate();
    text::Date data2;
    if (!askPeriod(PeriodDialog::Close, data1, data2)) {
        table::closeAll();
        return;
    }
    std::optional<text::Decimal> saldo;
    runInMeter(
        data::kMovingEntries, data::kCloseTitle,
        [&](data::Progress& progress) { saldo = data::closePeriod(folders, data2, progress); }, CancelButton::None);
    if (!saldo) {
        table::closeAll();
        return;
    }
    gui::MSGALERT(data::closingMessage(data2, *saldo), data::kInformationTitle);
    INDEXAR2();
}

void RESTPER1()
{
    const data::Folders folders = data::sessionFolders();
    if (!openTables(folders))
        return;
    const data::BackupDates dates = data::backupDates();
    text::Date data1 = dates.first;
    text::Date data2 = dates.last;
    if (!askPeriod(PeriodDialog::Restore, data1, data2)) {
        table::closeAll();
        return;
    }
    std::optional<std::uint32_t> left;
    runInMeter(
        data::kMovingEntries, data::kRestoreTitle,
        [&](data::Progress& progress) { left = data::restorePeriod(folders, data2, progress); },
        CancelButton::None);
    if (!left) {
        table::closeAll();
        return;
    }
    if (*left > 0)
        gui::MSGINFO(data::entriesLeftMessage(*left), data::kInformationTitle);
    INDEXAR2();
}

} // namespace vz::upkeep
