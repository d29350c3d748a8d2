/*
 * Closes a period of the cash book. GERAPER1 opens the period tables, proposes the first book date
 * and asks for the end date. Inside a meter, it then moves each entry up to that date that can be
 * locked out of the book. Finally it shows the resulting balance and rebuilds the book's index.
 * closePeriod works through a PeriodRun once run.recover() succeeds, totals moved entries by type
 * and appends one carried-balance entry. A refused move or append ends the close with no balance.
 */
#include "data/geraper.h"

#include "data/move_meter.h"
#include "data/period_dialog.h"
#include "data/period_moves.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "data/progress_box.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"
#include "session/funcoes.h"

namespace vz::data {

text::Date firstBookDate()
{
    table::WorkArea* cai = table::select("cai");
    cai->ordSetFocus(1);
    cai->goTop();
    // An empty book yields a default-constructed date.
    return cai->eof() ? text::Date() : cai->get("DATAMOV").date();
}

std::optional<text::Decimal> closePeriod(const Folders& folders, const text::Date& until, Progress* progress)
{
    PeriodRun run(folders);
    if (!run.recover())
        return std::nullopt;
    text::Decimal entra;
    text::Decimal saida;
    table::select("cai");
    run.cai.ordSetFocus(1);
    MoveMeter meter(progress, progress ? countUpTo(run.cai, until) : 0);
    for (run.cai.goTop(); !run.cai.eof(); run.cai.skip()) {
        // The break relies on order 1 running by DATAMOV: the first entry past `until` ends the
        // pass.
        if (run.cai.get("DATAMOV").date() > until)
            break;
        meter.passed();
        // An entry locked elsewhere still advances the meter, but it stays in the book and out of
        // the totals.
        if (!shell::TRAVAREG())
            continue;
        const text::Decimal amount = run.cai.get("VALORMO").decimal().rounded(2);
        const std::string type = run.cai.get("TIPOMOV").bytes();
        if (!moveOutOfBook(run.cai, run.bkp, run.journal, run.book)) {
            run.appendRefused("BKPCAIXA");
            return std::nullopt;
        }
        if (type == "S")
            saida += amount;
        else if (type == "E")
            entra += amount;
    }
    // Example: moved entries E 100.00 and S 30.00 give a saldo of 70.00 for the carried entry.
    const text::Decimal saldo = entra.rounded(2) - saida.rounded(2);
    if (!appendCarried(run.cai, run.journal, run.book, until, saldo)) {
        run.appendRefused("LIVCAIXA");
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

void GERAPER1()
{
    const Folders folders = sessionFolders();
    if (!openPeriodTables(folders))
        return;
    text::Date data1 = firstBookDate();
    text::Date data2;
    if (!askPeriod(PeriodDialog::Close, data1, data2)) {
        table::closeAll();
        return;
    }
    std::optional<text::Decimal> saldo;
    runInMeter(
        kMovingEntries, kCloseTitle, [&](Progress& progress) { saldo = closePeriod(folders, data2, &progress); },
        CancelButton::None);
    // No balance means the close stopped: tables are closed, and no message or index rebuild
    // follows.
    if (!saldo) {
        table::closeAll();
        return;
    }
    gui::MSGALERT(closingMessage(data2, *saldo), kInformationTitle);
    INDEXAR2();
}

} // namespace vz::data
