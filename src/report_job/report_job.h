#pragma once
// The routines every printed report shares: the choice of printer and print
// path, the run of a text-path report with its message and preview. The
// text path without a screen is in report_file.h.
#include "preview/text_preview.h"
#include "report_job/report_file.h"

namespace vz::report_job {

// The print dialog on the current printer, then TIPOREL from the chosen
// printer's resolution. False (TIPOREL "M") when the dialog is cancelled.
bool FUNCIMP();

// writeReportFile, and when the file cannot be created the progress box is
// closed, then "Impressora não está pronta !!!".
bool writeReportText(const std::function<void(print::TDosPrn&)>& pages, ReportEnd end = ReportEnd::NormalPitch);

// The text preview that shows the report text file and erases it when it closes.
using preview::TXTPREVIEW;

} // namespace vz::report_job
