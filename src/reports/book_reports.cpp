#include "reports/book_reports.h"

#include "platform/gui/msgbox.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "reports/check_copy.h"
#include "reports/ledger.h"
#include "reports/official_book.h"
#include "reports/page_counter.h"
#include "reports/report_dialog.h"
#include "report_job/report_job.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFile>

#include <functional>

namespace vz::reports {
namespace {

using session::Sessao;

void selectBookTop()
{
    if (table::WorkArea* cai = table::select("cai"))
        cai->goTop();
}

// The dialog's dates start at today.
struct Period {
    text::Date DATA1 = today();
    text::Date DATA2 = today();
};

// Pages numbered past what the page counter holds are not shown: the
// operator is told why and the box closes.
bool refusedPastCounter(const BookState& state, bool counted)
{
    if (!counted || state.TPAG <= kLastCountedPage)
        return false;
    report_job::endProgressBox();
    gui::MSGSTOP(kPageCounterFull);
    return true;
}

// Once the dialog has closed with Ok: refuses a period without entries, asks
// for the printer, then writes the text file and opens it in the preview, or
// draws the pages on the printer. A `counted` book numbers its pages on the
// page counter.
void printBook(const Period& period, const std::function<BookState()>& start,
               const std::function<std::optional<QString>(BookState&)>& writeText,
               const std::function<bool(print::TPrinter&, BookState&)>& draw,
               const std::function<void(const BookState&)>& afterPreview, bool counted = false)
{
    if (!periodHasEntries(period.DATA1, period.DATA2)) {
        gui::MSGINFO(kNoEntriesInPeriod);
        return;
    }
    if (!report_job::FUNCIMP()) {
        table::select("cai");
        return;
    }
    BookState state = start();
    report_job::GERAPREV();
    if (Sessao::TIPOREL.get() == QStringLiteral("M")) {
        const std::optional<QString> file = writeText(state);
        if (!file) {
            report_job::endProgressBox();
            gui::MSGSTOP(session::kPrinterNotReady);
            return;
        }
        if (refusedPastCounter(state, counted)) {
            QFile::remove(QString::fromStdString(os::resolve(*file).string()));
            return;
        }
        selectBookTop();
        report_job::TXTPREVIEW(*file, Sessao::CTITULO.get());
    } else {
        print::TPrinter prn(Sessao::CTITULO.get());
        if (!draw(prn, state)) {
            report_job::endProgressBox();
            gui::MSGSTOP(session::kPrinterNotReady);
            return;
        }
        if (refusedPastCounter(state, counted))
            return;
        prn.PRINTEND(report_job::previewProgress);
        afterPreview(state);
        selectBookTop();
    }
    report_job::endProgressBox();
}

} // namespace

void CAIXAROF1()
{
    if (!openReportTables(sessionReportFolders())) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    text::Decimal lastPage(seekPageCounter(Sessao::VNUMREMP.get()));
    table::select("cai");
    Period period;
    if (!askReport({QStringLiteral("Livro Dudud Oficial - Relatório"),
                    140,
                    40,
                    75,
                    {{QStringLiteral("Periodo Inicial"), ReportDate{&period.DATA1}},
                     {QStringLiteral("Periodo Final"), ReportDate{&period.DATA2}},
                     // As many digits as the page counter PAGINAS holds.
                     {QStringLiteral("Ultima Folha Emitida"), ReportNumber{&lastPage, kPageCounterDigits}}}}))
        return;
    printBook(
        period,
        [&] { return startOfficialBook(period.DATA1, period.DATA2, static_cast<int>(lastPage.cents() / 100)); },
        writeOfficialBook, drawOfficialBook, [](const BookState& state) { storePageCounter(state.TPAG); }, true);
}

void CAIXARCO1()
{
    if (!openReportTables(sessionReportFolders())) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    Period period;
    if (!askReport({QStringLiteral("Livro Dudud Conferência - Relatório"),
                    130,
                    30,
                    60,
                    {{QStringLiteral("Periodo Inicial"), ReportDate{&period.DATA1}},
                     {QStringLiteral("Periodo Final"), ReportDate{&period.DATA2}}}}))
        return;
    printBook(
        period, [&] { return startCheckCopy(period.DATA1, period.DATA2); }, writeCheckCopy, drawCheckCopy,
        [](const BookState&) {});
}

void CAIXARAZ1()
{
    if (!openReportTables(sessionReportFolders())) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return;
    }
    // The dates start empty and the code blank.
    Period period{text::Date(), text::Date()};
    QString VCODIHIS(3, QLatin1Char(' '));
    QString VNOMEHIS;
    ReportDialog dialog{QStringLiteral("Razão pelo Histórico"),
                        140,
                        40,
                        65,
                        {{QStringLiteral("Código do Histórico"), ReportHistoryCode{&VCODIHIS, &VNOMEHIS}},
                         {QStringLiteral("Período Inicial"), ReportDate{&period.DATA1}, 0, 14},
                         {QStringLiteral("Período Final"), ReportDate{&period.DATA2}, 0, 14}}};
    dialog.width = 510;
    dialog.groupRight = 245;
    dialog.okColumn = 50;
    dialog.cancelColumn = 120;
    dialog.emptyDateBeeps = true;
    if (!askReport(dialog)) {
        table::closeAll();
        return;
    }
    printBook(
        period, [&] { return startLedger(period.DATA1, period.DATA2); },
        [&](BookState& state) { return writeLedger(state, VCODIHIS); },
        [&](print::TPrinter& prn, BookState& state) { return drawLedger(prn, state, VCODIHIS); },
        [](const BookState&) {});
}

} // namespace vz::reports
