#include "data/period_run.h"

#include "data/period_balance.h"
#include "data/period_moves.h"
#include "data/period_tables.h"
#include "data/table_defs.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"

namespace vz::data {

namespace {

std::filesystem::path journalFile(const Folders& folders)
{
    std::filesystem::path path = bkpcaixaFile(folders);
    return path.replace_extension(".mov");
}

} // namespace

PeriodRun::PeriodRun(const Folders& folders)
    : cai(*table::area("cai")), bkp(*table::area("bkp")), journal(journalFile(folders)),
      book(fileIdentity(tableFile(LIVCAIXA(), folders, ".DBF")))
{
}

bool PeriodRun::recover()
{
    const std::optional<PendingMove> pending = journal.read();
    if (!pending)
        return true;
    if (!settlePendingMove(*pending, cai, bkp, book))
        gui::MSGINFO(kMoveUnsettled, kInformationTitle);
    journal.record({});
    if (!settleCarriedBalance(cai, bkp, journal, book)) {
        appendRefused("LIVCAIXA");
        return false;
    }
    return true;
}

void PeriodRun::appendRefused(const char* table) const
{
    gui::MSGINFO(kAppendRefused.arg(QLatin1String(table)), kInformationTitle);
}

} // namespace vz::data
