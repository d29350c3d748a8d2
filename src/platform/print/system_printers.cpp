#include "platform/print/system_printers.h"

#include "platform/print/cups_queue.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace vz::print {
namespace {

// What `printer` is set to, with its resolution: a queue's is the one its
// driver states (Qt's printer object reports the same high resolution for
// every queue); a PDF file's is the printer object's own.
PrinterDevice deviceOf(const QPrinter& printer)
{
    PrinterDevice device;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        device.outputFile = printer.outputFileName();
        device.port = device.outputFile; // where the pages go
        device.resolution = printer.logicalDpiX();
    } else {
        device.name = printer.printerName();
        if (const std::optional<QueueInfo> queue = queueInfo(device.name)) {
            device.driver = queue->makeAndModel;
            device.port = queue->deviceUri;
            device.resolution = queue->resolution;
        }
    }
    return device;
}

} // namespace

void selectDevice(QPrinter& printer, const std::optional<PrinterDevice>& device)
{
    if (device && !device->name.isEmpty()) {
        printer.setPrinterName(device->name);
        return;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (device)
        printer.setOutputFileName(device->outputFile);
}

std::optional<PrinterDevice> systemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    return deviceOf(printer);
}

std::optional<PrinterDevice> runSystemPrintDialog(const std::optional<PrinterDevice>& current)
{
    QPrinter printer(QPrinter::HighResolution);
    selectDevice(printer, current);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("GETPRINTDC"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return deviceOf(printer);
}

} // namespace vz::print
