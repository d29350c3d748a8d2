#pragma once
// The routines every printed report shares: the choice of printer and print
// path, the text path's page header and the run of a text-path report.
#include "preview/text_preview.h"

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

// The print dialog on the current printer, then TIPOREL from the chosen
// printer's resolution. False (TIPOREL "M") when the dialog is cancelled.
bool FUNCIMP();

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
// then): the progress box is closed, then "Impressora não está pronta !!!".
bool writeReportText(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end = ReportEnd::NormalPitch);
// The same without the box and the message, for the reports' work apart from their screens.
bool writeReportFile(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end = ReportEnd::NormalPitch);

// The text preview that shows the report text file and erases it when it closes.
using preview::TXTPREVIEW;

} // namespace vz::report_job
