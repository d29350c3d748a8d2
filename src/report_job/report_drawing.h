#pragma once
// Drawing routines of the report job that no report calls (each report draws
// its own header): an object-path page header, the firm's logo, and boxes and
// lines measured in centimetres. They draw with the fonts, pens and report
// object of the report job's drawing state, which nothing in the program
// creates; a routine whose state is missing draws nothing and returns as usual.
#include "platform/print/printer_object.h"

#include <optional>

namespace vz::report_job {

struct ReportDrawing {
    std::optional<print::PrinterFont> OFONTIC; // CABE_JAT's company name
    std::optional<print::PrinterFont> OFONTI1; // the rest of CABE_JAT's header
    std::optional<print::PrinterPen> OPEN1;    // CMLINE, CMLINE2
    std::optional<print::PrinterPen> OPEN2;    // CMBOX
    print::TPrinter* OREPORTE = nullptr;       // the report object CABEBITMAPS draws on
};

// The report job's drawing state, for the whole run.
ReportDrawing& reportDrawing();

// The object-path header on `OPRN`: in OFONTIC the company name at row 1,
// column 2; in OFONTI1 "Página:" and the page number in four positions at
// row 1, column 55, the system title at row 3 and the report title at row 4,
// column 2. True.
bool CABE_JAT(print::TPrinter& OPRN, int page);
// The bitmap "logoEmp.Bmp" of the working folder, 2 by 2 cm, at the top of
// the report object, 1 cm from its left.
void CABEBITMAPS();
// A box between two corners given in centimetres, with OPEN2. True.
bool CMBOX(print::TPrinter& OPRN, double top, double left, double bottom, double right);
// A vertical line at `column` from `top` to `bottom` (centimetres), with OPEN1. True.
bool CMLINE(print::TPrinter& OPRN, double top, double column, double bottom);
// A line between two points given in centimetres, with OPEN1. True.
bool CMLINE2(print::TPrinter& OPRN, double top, double left, double bottom, double right);

} // namespace vz::report_job
