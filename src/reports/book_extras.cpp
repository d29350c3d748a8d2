#include "reports/book_extras.h"

#include "platform/gui/msgbox.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "reports/book_frame.h"
#include "reports/caixarte_pages.h"
#include "reports/page_counter.h"
#include "reports/report_dialog.h"
#include "reports/summary_pages.h"
#include "report_job/report_job.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <functional>

namespace vz::reports {
namespace {

using session::Sessao;

table::WorkArea& area(const char* alias) { return *table::select(alias); }

void printerNotReady()
{
    report_job::endProgressBox();
    gui::MSGSTOP(session::kPrinterNotReady);
}

// Both print paths of a report whose pages are its own: the text path's file
// and preview, or the object path's pages and the kit's preview. `draw` is
// false when the pages are not to be shown. `after` selects the table the
// report leaves selected before its preview.
void printPages(const std::function<void(print::TDosPrn&)>& write,
                const std::function<bool(print::TPrinter&, int)>& draw, const std::function<void()>& after)
{
    report_job::GERAPREV();
    if (Sessao::TIPOREL.get() == QStringLiteral("M")) {
        if (!report_job::writeReportFile(write)) {
            printerNotReady();
            return;
        }
        after();
        report_job::TXTPREVIEW(Sessao::CFILE.get(), Sessao::CTITULO.get());
    } else {
        print::TPrinter prn(Sessao::CTITULO.get());
        Sessao::NTAM.set(text::Decimal(18));
        report_job::RESOLUCAO_IMPRESSORA(prn.nLogPixelX());
        if (!prn.hasDevice()) {
            printerNotReady();
            return;
        }
        if (!draw(prn, static_cast<int>(Sessao::NTAM.integer())))
            return;
        prn.PRINTEND(report_job::previewProgress);
        after();
    }
    report_job::endProgressBox();
}

void summary(SummaryKind kind)
{
    table::closeAll();
    const bool history = kind == SummaryKind::History;
    if (!openReportTables(sessionReportFolders(), history ? SecondTable::History : SecondTable::Accounts)) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    text::Date DATA1 = today();
    text::Date DATA2 = today();
    ReportDialog dialog{history ? QStringLiteral("Resumo Histórico - Relatório")
                                : QStringLiteral("Resumo Contas - Relatório"),
                        140,
                        30,
                        60,
                        {{QStringLiteral("Período Inicial"), ReportDate{&DATA1}},
                         {QStringLiteral("Período Final"), ReportDate{&DATA2}}}};
    dialog.cancelChecksField = true;
    dialog.emptyDateBeeps = true;
    if (!askReport(dialog)) {
        table::select("cai");
        return;
    }
    if (!periodHasEntries(DATA1, DATA2)) {
        gui::MSGINFO(kNoEntriesInPeriod);
        return;
    }
    if (!report_job::FUNCIMP()) {
        table::select("cai");
        return;
    }
    Sessao::CTITULO.set(history ? kHistorySummaryTitle : kAccountSummaryTitle);
    const SummaryTables tables{area("cai"), area(history ? "his" : "con")};
    const MissingCode missing = [](const QString& code) {
        report_job::endProgressBox();
        gui::MSGALERT(QStringLiteral("Código Historico não encontrado:") + code, session::kInformation);
    };
    printPages([&](print::TDosPrn& prn) { writeSummary(prn, kind, tables, DATA1, DATA2, missing); },
               [&](print::TPrinter& prn, int ntam) { return drawSummary(prn, ntam, kind, tables, DATA1, DATA2, missing); },
               [] { table::select("cai")->goTop(); });
}

} // namespace

void CAIXARTE1()
{
    if (!openReportTables(sessionReportFolders())) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    const QString company = Sessao::VNUMREMP.get();
    text::Decimal lastPage(seekPageCounter(company));
    text::Decimal order;
    text::Date opening = today();
    text::Date closing = today();
    const bool ok = askReport({QStringLiteral("Termos - Relatório"),
                               150,
                               50,
                               65,
                               {{QStringLiteral("Nº de Ordem"), ReportNumber{&order}},
                                {QStringLiteral("Nº da última página"), ReportNumber{&lastPage, kPageCounterDigits}},
                                // The terms' dates are not checked: the empty date prints as such.
                                {QStringLiteral("Data Abertura"), ReportDate{&opening, true}, 60},
                                {QStringLiteral("Data Encerramento"), ReportDate{&closing, true}, 60}}});
    if (!ok) {
        table::select("emp");
        return;
    }
    if (!report_job::FUNCIMP()) {
        table::select("cai");
        return;
    }
    Sessao::CTITULO.set(QStringLiteral(" "));
    const TermValues values{static_cast<int>(order.cents() / 100), static_cast<int>(lastPage.cents() / 100), opening,
                            closing};
    table::WorkArea& emp = area("emp");
    printPages([&](print::TDosPrn& prn) { writeTerms(prn, emp, company, values); },
               [&](print::TPrinter& prn, int) {
                   drawTerms(prn, emp, company, values);
                   return true;
               },
               [] { table::select("emp"); });
}

void CAIXARES1() { summary(SummaryKind::History); }
void RESUCON1() { summary(SummaryKind::Account); }

} // namespace vz::reports
