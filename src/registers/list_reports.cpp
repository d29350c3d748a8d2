#include "registers/list_reports.h"

#include "platform/gui/msgbox.h"
#include "platform/os/clock.h"
#include "platform/print/dosprn.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "platform/table/workarea.h"
#include "registers/account_lookup.h"
#include "registers/company_lookup.h"
#include "registers/history_lookup.h"
#include "registers/list_pages.h"
#include "registers/lookup.h"
#include "report_job/report_job.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"

namespace vz::registers {

using session::Sessao;

namespace {

struct ListForm {
    const LookupDef& lookup; // the register's alias and its code and name fields
    QString title;
    QString question; // the order question; none for the company list
    bool withType = false;

    CodedList fields() const { return {lookup.codeField, lookup.nameField, withType}; }
    table::WorkArea& area() const { return selectRegister(lookup); }
};

ListForm formOf(RegisterList list)
{
    switch (list) {
    case RegisterList::Companies:
        return {companyLookup(), QStringLiteral("Cadastro de Empresas"), {}};
    case RegisterList::Accounts:
        return {accountLookup(), QStringLiteral("Contas"),
                QStringLiteral("Deseja Imprimir em ordem alfabetica?")};
    case RegisterList::Histories:
        break;
    }
    return {historyLookup(), QStringLiteral("Histórico Padrão"),
            QStringLiteral("Deseja Imprimir em ordem alfabetica"), true};
}

CompanyListHeader companyHeader() { return {Sessao::SRASOEMP.get(), os::clock::today()}; }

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
        }
    } else {
        drawList(list, form);
    }
    report_job::endProgressBox();
}

} // namespace

bool writeListText(RegisterList list)
{
    const ListForm form = formOf(list);
    Sessao::CTITULO.set(form.title);
    table::WorkArea& area = form.area();
    return report_job::writeReportText(
        [&](print::TDosPrn& prn) {
            if (list == RegisterList::Companies)
                writeCompanyList(prn, area, companyHeader());
            else
                writeCodedList(prn, area, form.fields());
        },
        report_job::ReportEnd::AsWritten);
}

void CAIXAEMP1REL() { printList(RegisterList::Companies); }
void CONSUCON1REL() { printList(RegisterList::Accounts); }
void CONSUHIS1REL() { printList(RegisterList::Histories); }

} // namespace vz::registers
