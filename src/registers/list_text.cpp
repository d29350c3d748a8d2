#include "registers/list_text.h"

#include "platform/os/clock.h"
#include "platform/print/dosprn.h"
#include "platform/table/workarea.h"
#include "registers/account_lookup.h"
#include "registers/company_lookup.h"
#include "registers/history_lookup.h"
#include "report_job/report_file.h"
#include "session/sessao.h"

namespace vz::registers {

using session::Sessao;

ListForm formOf(RegisterList list)
{
    switch (list) {
    case RegisterList::Companies:
        return {companyLookup(), QStringLiteral("Cadastro de Empresas"), {}};
    case RegisterList::Accounts:
        return {accountLookup(), QStringLiteral("Contas"), QStringLiteral("Deseja Imprimir em ordem alfabetica?")};
    case RegisterList::Histories:
        break;
    }
    return {historyLookup(), QStringLiteral("Histórico Padrão"), QStringLiteral("Deseja Imprimir em ordem alfabetica"),
            true};
}

CompanyListHeader companyHeader() { return {Sessao::SRASOEMP.get(), os::clock::today()}; }

bool writeListText(RegisterList list)
{
    const ListForm form = formOf(list);
    Sessao::CTITULO.set(form.title);
    table::WorkArea& area = form.area();
    return report_job::writeReportFile(
        [&](print::TDosPrn& prn) {
            if (list == RegisterList::Companies)
                writeCompanyList(prn, area, companyHeader());
            else
                writeCodedList(prn, area, form.fields());
        },
        report_job::ReportEnd::AsWritten);
}

} // namespace vz::registers
