#include "registers/list_reports.h"

#include "platform/gui/msgbox.h"
#include "platform/os/clock.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "platform/table/workarea.h"
#include "registers/list_text.h"
#include "report_job/report_job.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"

namespace vz::registers {

using session::Sessao;

namespace {

// The object path: the pages in the kit's print preview, which stays open
// without the list waiting for it.
void drawList(RegisterList list, const ListForm& form)
{
    print::TPrinter prn(Sessao::CTITULO.get());
    Sessao::NTAM.set(text::Decimal(18));
    report_job::RESOLUCAO_IMPRESSORA(prn.nLogPixelX());
    if (!prn.hasDevice()) {
        report_job::endProgressBox();
        gui::MSGSTOP(QStringLiteral("Impressora não está pronta !!!"));
        return;
    }
    const int ntam = static_cast<int>(Sessao::NTAM.integer());
    table::WorkArea& area = form.area();
    if (list == RegisterList::Companies)
        drawCompanyList(prn, ntam, area, companyHeader());
    else
        drawCodedList(prn, ntam, area, form.fields(), Sessao::VRASOEMP.get(), os::clock::today());
    prn.PRINTEND(report_job::previewProgress);
    form.area().goTop();
}

void printList(RegisterList list)
{
    const ListForm form = formOf(list);
    if (!form.question.isEmpty()) {
        table::WorkArea& area = form.area();
        area.ordSetFocus(gui::MSGYESNO(form.question, session::kQuestion) ? 2 : 1);
        area.goTop();
    }
    if (!report_job::FUNCIMP()) {
        form.area();
        return;
    }
    Sessao::CTITULO.set(form.title);
    report_job::GERAPREV();
    if (Sessao::TIPOREL.get() == QLatin1String("M")) {
        if (writeListText(list)) {
            form.area().goTop();
            report_job::TXTPREVIEW(Sessao::CFILE.get(), Sessao::CTITULO.get());
        } else {
            report_job::endProgressBox();
            gui::MSGSTOP(session::kPrinterNotReady);
        }
    } else {
        drawList(list, form);
    }
    report_job::endProgressBox();
}

} // namespace

void CAIXAEMP1REL() { printList(RegisterList::Companies); }
void CONSUCON1REL() { printList(RegisterList::Accounts); }
void CONSUHIS1REL() { printList(RegisterList::Histories); }

} // namespace vz::registers
