#include "report_job/report_file.h"

#include "platform/print/dosprn.h"
#include "platform/text/picture.h"
#include "session/report_names.h"
#include "session/sessao.h"

namespace vz::report_job {

QString printPathFor(int horizontalResolution)
{
    return horizontalResolution < 300 ? QStringLiteral("M") : QStringLiteral("J");
}

int fontWidthFor(int r)
{
    // Each test that holds overrides the one before it.
    int width = 18;
    if (r >= 100 && r < 300)
        width = 7;
    if (r >= 300 && r < 600)
        width = 18;
    if (r >= 600 && r < 900)
        width = 36;
    if (r >= 900)
        width = 48;
    return width;
}

bool RESOLUCAO_IMPRESSORA(int nLogPixelX)
{
    session::Sessao::NTAM.set(text::Decimal(fontWidthFor(nLogPixelX)));
    return true;
}

bool CABE_MAT(print::TDosPrn& OPRN, int page)
{
    OPRN.Command(OPRN.cNormal);
    OPRN.Say(1, 1, session::Sessao::VRASOEMP.get().left(70));
    OPRN.Command(OPRN.cCompress);
    OPRN.Say(2, 1, session::Sessao::TSIS.get());
    OPRN.Say(2, 105, QStringLiteral("Pagina:") + pageNumberText(page));
    OPRN.Say(3, 1, session::Sessao::CTITULO.get());
    return true;
}

QString pageNumberText(int page)
{
    static const text::Picture pageNumber(u"9999");
    return pageNumber.formatNumber(text::Decimal(page));
}

bool writeReportFile(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end)
{
    session::Sessao::CFILE.set(session::VVIDEO());
    print::TDosPrn OPRN(session::Sessao::CFILE.get());
    if (OPRN.hDC() < 0)
        return false;
    OPRN.StartPage();
    pages(OPRN);
    if (end == ReportEnd::NormalPitch)
        OPRN.Command(OPRN.cNormal);
    OPRN.EndPage();
    OPRN.End();
    return true;
}

} // namespace vz::report_job
