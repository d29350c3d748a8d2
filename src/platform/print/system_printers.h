#pragma once
// The system's printers through Qt: the default queue and Qt's print dialog.
// A queue's resolution is the one its driver states to the print server (a
// raw queue states none: 0); a PDF file's is that of a printer object made
// for it in high resolution, without starting a document.
#include "platform/print/printer_device.h"

#include <optional>

class QPrinter;

namespace vz::print {

std::optional<PrinterDevice> systemDefaultPrinter();

// Qt's print dialog, opened on `current` (on the PDF file when none); the
// printer chosen, none when cancelled.
std::optional<PrinterDevice> runSystemPrintDialog(const std::optional<PrinterDevice>& current);

// Points `printer` at `device`: its queue, or a PDF file.
void selectDevice(QPrinter& printer, const std::optional<PrinterDevice>& device);

} // namespace vz::print
