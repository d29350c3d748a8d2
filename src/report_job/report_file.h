#pragma once
// The text path of a report with no screen: the printer resolution's choices,
// the page header and the report text file written by the raw text printer.
// Free of dialogs, so that a report's text can be made without a screen.
#include <QString>

#include <functional>

namespace vz::print {
class TDosPrn;
}

namespace vz::report_job {

// TIPOREL of a printer resolution: "M" (text path) below 300 dots per inch,
// "J" (object path) from 300.
QString printPathFor(int horizontalResolution);
// NTAM of a printer resolution: 18 below 100, 7 to 299, 18 to 599, 36 to 899, 48 from 900.
int fontWidthFor(int horizontalResolution);

// NTAM from the horizontal resolution of the report's printer object.
bool RESOLUCAO_IMPRESSORA(int nLogPixelX);

// The header rows 1 to 3 of a text-path page on `OPRN`: the company name in
// normal pitch on row 1, then condensed: the system title and "Pagina:" with
// the page number in four positions on row 2, the report title on row 3.
bool CABE_MAT(print::TDosPrn& OPRN, int page);

// A page number right-aligned in four positions; four asterisks when it does not fit.
QString pageNumberText(int page);

// How a text-path report ends its last page: the book reports go back to
// normal pitch first, the register lists end it as their last row left it.
enum class ReportEnd { NormalPitch, AsWritten };

// A text-path report's file: CFILE from VVIDEO, the raw text printer on it,
// `pages` writing every page (the first from StartPage on), then the last page
// end and the close. False when the file cannot be created (nothing is written
// then).
bool writeReportFile(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end = ReportEnd::NormalPitch);

} // namespace vz::report_job
