#pragma once
// The process's one current printer: the system's default printer until a
// print dialog picks another, which then stays the printer of every later
// print until the next dialog. Under a PrintScript the printers and the
// dialog are the script's.
#include "platform/print/printer_device.h"

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace vz::print {

// The current printer; none when no printer queue exists and no dialog chose one.
std::optional<PrinterDevice> currentPrinter();

// The print dialog on the current printer (with no queue it offers a PDF
// file). The chosen printer becomes the current one. False when cancelled.
bool GETPRINTDC();

// The print dialog of a print preview: Qt's own on `printer`, opened on the
// current printer; the printer chosen becomes the current one and `printer`
// keeps the job's settings (copies, pages, sides). False when cancelled.
bool choosePreviewPrinter(QPrinter& printer, QWidget* parent);

// Dots per inch along the width of the current printer; 0 when there is none
// or it is a raw queue (a text printer).
int horizontalResolution();

// The current printer's queue name, port and driver; empty when there is none.
QString PRNGETNAME();
QString PRNGETPORT();
QString PRNGETDRIVE();

} // namespace vz::print
