#pragma once
// The document a printer object keeps: its printer, the grid's measures taken
// when it was made, and the texts and figures placed on its pages. Shared by
// the placing calls (printer_pages.cpp), which need nothing of the print
// system, and the preview and printing (printer_object.cpp).
#include "platform/print/printer_object.h"

#include <QPrinter>

#include <deque>
#include <vector>

namespace vz::print {

struct TPrinter::Document {
    QPrinter printer{QPrinter::HighResolution};
    int dpiX = 0; // the printer pixels of the document: the current printer's when it was made
    int dpiY = 0;
    int horzRes = 0; // the printable width in those pixels, as the printer's page then was
    PrinterFont font{QStringLiteral("Courier"), 12, 0};
    std::deque<PlacedText> placed;  // in page order
    std::vector<DrawnFigure> drawn; // in page order
    int pages = 0;
    bool valid = false;
};

} // namespace vz::print
