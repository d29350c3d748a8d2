#pragma once
// The process's one current printer: the system's default printer until a
// print dialog picks another, which then stays the printer of every later
// print until the next dialog. Under a PrintScript the printers and the
// dialog are the script's.
#include "platform/print/printer_device.h"

#include <QString>

#include <optional>

namespace vz::print {

// The current printer; none when no printer queue exists and no dialog chose one.
std::optional<PrinterDevice> currentPrinter();

// The print dialog on the current printer (with no queue it offers a PDF
// file). The chosen printer becomes the current one. False when cancelled.
bool GETPRINTDC();

// Dots per inch along the width of the current printer; 0 when there is none
// or it is a raw queue (a text printer).
int horizontalResolution();

// The current printer's queue name, port and driver; empty when there is none.
QString PRNGETNAME();
QString PRNGETPORT();
QString PRNGETDRIVE();

} // namespace vz::print
