#include "data/period_run.h"

#include "data/criadbf1.h"
#include "data/period_balance.h"
#include "data/period_moves.h"
#include "data/period_tables.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"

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

} // namespace

PeriodRun::PeriodRun(const Folders& folders)
    : cai(*table::area("cai")), bkp(*table::area("bkp")), journal(journalFile(folders)),
      book(fileIdentity(tableFile(LIVCAIXA(), folders, ".DBF")))
{
}

PeriodRun::Recovery PeriodRun::settle(Progress& progress)
{
    const std::optional<PendingMove> pending = journal.read();
    if (!pending)
        return Recovery::Done;
    const MoveSettlement settled = settlePendingMove(*pending, cai, bkp, book);
    if (settled.outcome == MoveSettlement::Outcome::EntryInUse) {
        lockedEntry_ = settled.entry;
        return Recovery::EntryInUse;
    }
    if (settled.outcome == MoveSettlement::Outcome::Unclear)
        progress.tell({Notice::Kind::Information, kMoveUnsettled.arg(settled.entry), kInformationTitle});
    journal.record({});
    if (!settleCarriedBalance(cai, bkp, journal, book)) {
        appendRefused("LIVCAIXA", progress);
        return Recovery::AppendRefused;
    }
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

void settleStoppedRun(const Folders& folders, Progress& progress)
{
    if (!MoveJournal(journalFile(folders)).read() || !bookReadable(folders))
        return;
    try {
        if (!openBookAndBackup(folders))
            return;
    } catch (const table::TableError&) {
        table::closeAll(); // a damaged index: the rebuild settles with it erased
        return;
    }
    PeriodRun run(folders);
    if (run.settle(progress) == PeriodRun::Recovery::Done)
        run.journal.finish();
    table::closeAll();
}

} // namespace vz::data
