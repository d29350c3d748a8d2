#include "report_job/report_drawing.h"

#include "platform/os/paths.h"
#include "report_job/report_job.h"
#include "session/sessao.h"

namespace vz::report_job {

namespace {

void drawLine(print::TPrinter& OPRN, double top, double left, double bottom, double right)
{
    const std::optional<print::PrinterPen>& pen = reportDrawing().OPEN1;
    if (!pen)
        return;
    const QPoint from = OPRN.Cmtr2Pix(top, left);
    const QPoint to = OPRN.Cmtr2Pix(bottom, right);
    OPRN.Line(from.y(), from.x(), to.y(), to.x(), *pen);
}

} // namespace

ReportDrawing& reportDrawing()
{
    static ReportDrawing state;
    return state;
}

bool CABE_JAT(print::TPrinter& OPRN, int page)
{
    const ReportDrawing& state = reportDrawing();
    if (!state.OFONTIC || !state.OFONTI1)
        return true;
    OPRN.CharSay(1, 2, session::Sessao::VRASOEMP.get(), *state.OFONTIC);
    OPRN.CharSay(1, 55, QStringLiteral("Página:") + pageNumberText(page), *state.OFONTI1);
    OPRN.CharSay(3, 2, session::Sessao::TSIS.get(), *state.OFONTI1);
    OPRN.CharSay(4, 2, session::Sessao::CTITULO.get(), *state.OFONTI1);
    return true;
}

void CABEBITMAPS()
{
    print::TPrinter* report = reportDrawing().OREPORTE;
    if (!report)
        return;
    const QPoint at = report->Cmtr2Pix(0, 1);
    const QPoint size = report->Cmtr2Pix(2, 2);
    report->SayBitmap(at.y(), at.x(), QString::fromStdString(os::resolve("logoEmp.Bmp").string()), size.x(),
                      size.y());
}

bool CMBOX(print::TPrinter& OPRN, double top, double left, double bottom, double right)
{
    const std::optional<print::PrinterPen>& pen = reportDrawing().OPEN2;
    if (!pen)
        return true;
    const QPoint from = OPRN.Cmtr2Pix(top, left);
    const QPoint to = OPRN.Cmtr2Pix(bottom, right);
    OPRN.Box(from.y(), from.x(), to.y(), to.x(), *pen);
    return true;
}

bool CMLINE(print::TPrinter& OPRN, double top, double column, double bottom)
{
    drawLine(OPRN, top, column, bottom, column);
    return true;
}

bool CMLINE2(print::TPrinter& OPRN, double top, double left, double bottom, double right)
{
    drawLine(OPRN, top, left, bottom, right);
    return true;
}

} // namespace vz::report_job
