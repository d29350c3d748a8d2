#pragma once
// The system's printers through Qt: the default queue and Qt's print dialog.
// A queue's resolution is the one its driver states to the print server (a
// raw queue states none: 0); a PDF file's is kPdfResolution.
#include "platform/print/printer_device.h"

#include <optional>

class QPrinter;
class QWidget;

namespace vz::print {

std::optional<PrinterDevice> systemDefaultPrinter();

// Qt's print dialog on `printer`, opened on `current` (a PDF file included;
// on the PDF file when none); the printer chosen, none when cancelled. The
// job's settings the dialog asks (copies, pages, sides) stay on `printer`.
std::optional<PrinterDevice> runSystemPrintDialog(QPrinter& printer, const std::optional<PrinterDevice>& current,
                                                  QWidget* parent);

// Points `printer` at `device`: its queue, or a PDF file.
void selectDevice(QPrinter& printer, const std::optional<PrinterDevice>& device);

} // namespace vz::print
