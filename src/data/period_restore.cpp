/*
 * Runs the period restore. PeriodRun first finishes whatever a stopped run left. Backup records
 * are then scanned from the top in the area's current order, and each one dated up to `until`
 * moves back into the book through the journal. settleRestoredBalance then sets the book's carried
 * balance for what stays and returns how many records are left.
 */
#include "data/period_restore.h"

#include "data/move_meter.h"
#include "data/period_balance.h"
#include "data/period_moves.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "platform/table/engine.h"
#include "session/funcoes.h"

namespace vz::data {

BackupDates backupDates()
{
    // goTop and goBottom read the first and last records in whatever order is active; they do not
    // search for the earliest or latest date.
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

std::optional<std::uint32_t> restorePeriod(const Folders& folders, const text::Date& until, Progress& progress)
{
    PeriodRun run(folders);
    if (!run.recover(progress))
        return std::nullopt;
    RunTally tally = RunTally::of(RunTally::Run::Restore, until);
    table::select("bkp");
    MoveMeter meter(progress, countUpTo(run.bkp, until));
    run.bkp.goTop();
    // An empty backup ends the run at once with 0 left, and the book is left untouched.
    if (run.bkp.eof()) {
        run.journal.finish();
        meter.finish();
        return 0;
    }
    for (; !run.bkp.eof(); run.bkp.skip()) {
        if (run.bkp.get("DATAMOV").date() > until)
            break;
        meter.passed();
        if (!session::TRAVAREG())
            continue;
        if (!moveBackToBook(run.bkp, run.cai, run.journal, run.book, tally)) {
            PeriodRun::appendRefused("LIVCAIXA", progress);
            return std::nullopt;
        }
    }
    // This runs even when no record moved, so the carried balances always match what stays in the
    // backup.
    const std::optional<std::uint32_t> left = settleRestoredBalance(run.cai, run.bkp, run.journal, run.book, tally);
    if (!left) {
        PeriodRun::appendRefused("LIVCAIXA", progress);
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

} // namespace vz::data
