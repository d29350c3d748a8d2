#include "platform/print/system_printers.h"

#include "platform/print/cups_queue.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace vz::print {
namespace {

// What `printer` is set to, with its resolution: a queue's is the one its
// driver states (Qt's printer object reports the same high resolution for
// every queue).
PrinterDevice deviceOf(const QPrinter& printer)
{
    PrinterDevice device;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        device.outputFile = printer.outputFileName();
        device.port = device.outputFile; // where the pages go
        device.resolution = kPdfResolution;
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

// Qt's dialog opens on the default queue even for a printer set to a PDF
// file: once it shows (its printer list is complete then), its last entry,
// the PDF file, is chosen with the file's name.
class PdfChoice : public QObject {
public:
    PdfChoice(QPrintDialog& dialog, QString file) : QObject(&dialog), file_(std::move(file))
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            auto* printers = watched->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = watched->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (printers && printers->count() > 0)
                printers->setCurrentIndex(printers->count() - 1);
            if (name && !file_.isEmpty())
                name->setText(file_);
        }
        return false;
    }

private:
    QString file_;
};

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

std::optional<PrinterDevice> runSystemPrintDialog(QPrinter& printer, const std::optional<PrinterDevice>& current,
                                                  QWidget* parent)
{
    selectDevice(printer, current);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("GETPRINTDC"));
    if (!current || current->name.isEmpty())
        new PdfChoice(dialog, current ? current->outputFile : QString());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return deviceOf(printer);
}

} // namespace vz::print
