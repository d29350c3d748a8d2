#include "report_job/report_job.h"

#include "platform/gui/msgbox.h"
#include "platform/print/printer_selection.h"
#include "report_job/report_progress.h"
#include "session/sessao.h"
#include "session/texts.h"

namespace vz::report_job {

bool FUNCIMP()
{
    session::Sessao::TIPOREL.set(QStringLiteral("M"));
    if (!print::GETPRINTDC())
        return false;
    session::Sessao::TIPOREL.set(printPathFor(print::horizontalResolution()));
    return true;
}

bool writeReportText(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end)
{
    if (writeReportFile(pages, end))
        return true;
    endProgressBox();
    gui::MSGSTOP(session::kPrinterNotReady);
    return false;
}

} // namespace vz::report_job
