#include "data/restper.h"

#include "data/move_meter.h"
#include "data/period_balance.h"
#include "data/period_dialog.h"
#include "data/period_moves.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "data/progress_box.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"
#include "session/funcoes.h"

namespace vz::data {

BackupDates backupDates()
{
    table::WorkArea* bkp = table::select("bkp");
    BackupDates dates;
    bkp->goTop();
    if (bkp->eof())
        return dates;
    dates.first = bkp->get("DATAMOV").date();
    bkp->goBottom();
    dates.last = bkp->get("DATAMOV").date();
    return dates;
}

std::optional<std::uint32_t> restorePeriod(const Folders& folders, const text::Date& until, Progress* progress)
{
    PeriodRun run(folders);
    if (!run.recover())
        return std::nullopt;
    table::select("bkp");
    MoveMeter meter(progress, progress ? countUpTo(run.bkp, until) : 0);
    run.bkp.goTop();
    if (run.bkp.eof()) {
        run.journal.finish();
        meter.finish();
        return 0;
    }
    for (; !run.bkp.eof(); run.bkp.skip()) {
        if (run.bkp.get("DATAMOV").date() > until)
            break;
        meter.passed();
        if (!shell::TRAVAREG())
            continue;
        if (!moveBackToBook(run.bkp, run.cai, run.journal, run.book)) {
            run.appendRefused("LIVCAIXA");
            return std::nullopt;
        }
    }
    const std::optional<std::uint32_t> left = settleCarriedBalance(run.cai, run.bkp, run.journal, run.book);
    if (!left) {
        run.appendRefused("LIVCAIXA");
        return std::nullopt;
    }
    run.journal.finish();
    meter.finish();
    return left;
}

QString entriesLeftMessage(std::uint32_t left)
{
    return QStringLiteral("Ficaram %1 lançamento(s) no backup do período; o saldo deles continua no livro.")
        .arg(left);
}

void RESTPER1()
{
    const Folders folders = sessionFolders();
    if (!openPeriodTables(folders))
        return;
    const BackupDates dates = backupDates();
    text::Date data1 = dates.first;
    text::Date data2 = dates.last;
    if (!askPeriod(PeriodDialog::Restore, data1, data2)) {
        table::closeAll();
        return;
    }
    std::optional<std::uint32_t> left;
    runInMeter(
        kMovingEntries, kRestoreTitle, [&](Progress& progress) { left = restorePeriod(folders, data2, &progress); },
        CancelButton::None);
    if (!left) {
        table::closeAll();
        return;
    }
    if (*left > 0)
        gui::MSGINFO(entriesLeftMessage(*left), kInformationTitle);
    INDEXAR2();
}

} // namespace vz::data
