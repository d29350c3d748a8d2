/*
 * Runs the period close on the open book (cai) and backup (bkp). PeriodRun first finishes whatever
 * a stopped run left. The book is then scanned in order 1, and each entry up to the closing date
 * moves into the backup through the journal, with RunTally summing them. The carried-balance entry
 * dated `until` is appended last, and the journal is removed only after that.
 */
#include "data/period_close.h"

#include "data/move_meter.h"
#include "data/period_moves.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"
#include "session/funcoes.h"

namespace vz::data {

text::Date firstBookDate()
{
    // Uses order 1, the order the close scans; an empty book gives an empty Date.
    table::WorkArea* cai = table::select("cai");
    cai->ordSetFocus(1);
    cai->goTop();
    return cai->eof() ? text::Date() : cai->get("DATAMOV").date();
}

std::optional<text::Decimal> closePeriod(const Folders& folders, const text::Date& until, Progress& progress)
{
    PeriodRun run(folders);
    if (!run.recover(progress))
        return std::nullopt;
    RunTally tally = RunTally::of(RunTally::Run::Close, until);
    table::select("cai");
    run.cai.ordSetFocus(1);
    MoveMeter meter(progress, countUpTo(run.cai, until));
    for (run.cai.goTop(); !run.cai.eof(); run.cai.skip()) {
        // The scan ends at the first later entry, so every entry it reaches before that is dated
        // up to `until`.
        if (run.cai.get("DATAMOV").date() > until)
            break;
        meter.passed();
        // An entry TRAVAREG cannot lock is counted on the meter but neither moved nor added to the
        // tally.
        if (!session::TRAVAREG())
            continue;
        if (!moveOutOfBook(run.cai, run.bkp, run.journal, run.book, tally)) {
            PeriodRun::appendRefused("BKPCAIXA", progress);
            return std::nullopt;
        }
    }
    tally.reached = until; // the scan is over
    // SALDO: the balance of the moved entries, each rounded to cents.
    const text::Decimal saldo = tally.balance;
    // This append comes after every move, so a stop before it leaves a journal whose tally lets
    // the next recover append the entry.
    if (!appendCarried(run.cai, run.journal, run.book, tally, until, saldo)) {
        PeriodRun::appendRefused("LIVCAIXA", progress);
        return std::nullopt;
    }
    run.cai.unlock();
    run.journal.finish();
    meter.finish();
    return saldo;
}

QString closingMessage(const text::Date& until, const text::Decimal& balance)
{
    return QStringLiteral("Data Final:") + text::formatDate(until) + QStringLiteral(" Saldo Final:")
           + text::Picture(u"@E 999,999.99").formatNumber(balance);
}

} // namespace vz::data
