#include "data/period_run.h"

#include "data/criadbf1.h"
#include "data/period_balance.h"
#include "data/period_close.h"
#include "data/period_moves.h"
#include "data/period_restore.h"
#include "data/period_tables.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"

namespace vz::data {

namespace {

std::filesystem::path journalFile(const Folders& folders)
{
    std::filesystem::path path = bkpcaixaFile(folders);
    return path.replace_extension(".mov");
}

// The book as the settlement can read it: present, undamaged and with the
// book's fields (the structure check repairs the others first).
bool bookReadable(const Folders& folders)
{
    try {
        const std::optional<table::Structure> stored =
            table::tableStructure(tableFile(LIVCAIXA(), folders, ".DBF"));
        return stored && fieldNamesMatch(*stored, LIVCAIXA().fields);
    } catch (const table::TableError&) {
        return false;
    }
}

// The visible entries of `area` dated up to `until`, in any order.
std::uint32_t entriesUpTo(table::WorkArea& area, const text::Date& until)
{
    std::uint32_t count = 0;
    for (area.goTop(); !area.eof(); area.skip())
        if (!(area.get("DATAMOV").date() > until))
            ++count;
    return count;
}

std::uint32_t entriesIn(table::WorkArea& area)
{
    std::uint32_t count = 0;
    for (area.goTop(); !area.eof(); area.skip())
        ++count;
    return count;
}

// How far a stopped close or restore came and what it left: `left` entries
// up to "Até" in the book (a close) or in the backup (a restore).
QString stoppedRunText(const RunTally& tally, std::uint32_t left)
{
    const QString until = text::formatDate(tally.until);
    if (tally.run == RunTally::Run::Close)
        return kCloseStopped.arg(until) + u'\n'
               + (tally.moved > 0 ? closingMessage(tally.reached, tally.balance) : kCloseMovedNothing) + u'\n'
               + (left > 0 ? kCloseLeft.arg(left).arg(until) : kCloseNothingLeft.arg(until));
    return kRestoreStopped.arg(until) + u'\n'
           + (left > 0 ? entriesLeftMessage(left) + u'\n' + kRestoreAgain : kRestoreNothingLeft);
}

QString unsettledText(const MoveSettlement& settled)
{
    return kMoveUnsettled.arg(settled.entry)
        .arg(text::Picture(u"@E 999,999,999,999,999.99").formatNumber(settled.amount).trimmed())
        .arg(settled.inBook)
        .arg(settled.inBackup);
}

} // namespace

PeriodRun::PeriodRun(const Folders& folders)
    : cai(*table::area("cai")), bkp(*table::area("bkp")), journal(journalFile(folders)),
      book(fileIdentity(tableFile(LIVCAIXA(), folders, ".DBF")))
{
}

PeriodRun::Recovery PeriodRun::settle(Progress& progress)
{
    const std::optional<PendingMove> pending = journal.read();
    // A journal without a whole slot was stopped before its first move.
    if (!pending || pending->tally.run == RunTally::Run::Unknown)
        return Recovery::Done;
    const MoveSettlement settled = settlePendingMove(*pending, cai, bkp, book);
    if (settled.outcome == MoveSettlement::Outcome::EntryInUse) {
        lockedEntry_ = settled.entry;
        return Recovery::EntryInUse;
    }
    const RunTally& tally = settled.tally;
    journal.record(pendingMove(PendingMove::Kind::None, 0, 0, 0, book, tally));
    std::uint32_t left = 0;
    bool balanced = true;
    if (tally.run == RunTally::Run::Close) {
        // The close's own carried-balance entry, once written, is not among those left.
        left = entriesUpTo(cai, tally.until) - (settled.carriedWritten ? 1 : 0);
        if (!settled.carriedWritten && tally.moved > 0)
            balanced = appendCarried(cai, journal, book, tally, tally.reached, tally.balance);
        cai.unlock();
    } else {
        const std::optional<std::uint32_t> kept =
            settled.carriedWritten ? entriesIn(bkp) : settleRestoredBalance(cai, bkp, journal, book, tally);
        balanced = kept.has_value();
        left = kept.value_or(0);
    }
    if (!balanced) {
        appendRefused("LIVCAIXA", progress);
        return Recovery::AppendRefused;
    }
    QString text = stoppedRunText(tally, left);
    if (settled.outcome == MoveSettlement::Outcome::Unclear)
        text += u'\n' + unsettledText(settled);
    progress.tell({Notice::Kind::Information, text, kInformationTitle});
    return Recovery::Done;
}

void PeriodRun::appendRefused(const char* table, Progress& progress)
{
    progress.tell({Notice::Kind::Information, kAppendRefused.arg(QLatin1String(table)), kInformationTitle});
}

bool PeriodRun::recover(Progress& progress)
{
    const Recovery recovery = settle(progress);
    if (recovery == Recovery::EntryInUse)
        progress.tell({Notice::Kind::Information, kMoveEntryInUse.arg(lockedEntry_), kInformationTitle});
    return recovery == Recovery::Done;
}

bool settleStoppedRun(const Folders& folders, Progress& progress)
{
    if (!MoveJournal(journalFile(folders)).read())
        return true;
    if (!bookReadable(folders))
        return false;
    try {
        if (!openBookAndBackup(folders))
            return false;
    } catch (const table::TableError&) {
        table::closeAll(); // a damaged index: the rebuild settles with it erased
        return false;
    }
    PeriodRun run(folders);
    const bool settled = run.settle(progress) == PeriodRun::Recovery::Done;
    if (settled)
        run.journal.finish();
    table::closeAll();
    return settled;
}

} // namespace vz::data
