#include "preview/preview_print.h"

#include "platform/print/cups_queue.h"
#include "platform/print/dosprn.h"
#include "platform/print/printer_selection.h"
#include "platform/print/queue_job.h"
#include "platform/text/codepage.h"
#include "preview/spool_page.h"
#include "session/report_names.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace vz::preview {
namespace {

constexpr char kFormFeed = 12;

QString spoolPage(PrintSource& preview, const QByteArray& pageText)
{
    const QString reserved = session::CTMPNAME(preview.tempFolder());
    const QString spoolFile = spoolFileName(reserved);
    QString refusal;
    QFile file(spoolFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(spoolBytes(pageText)) >= 0
        && file.flush()) {
        file.close();
        const QString queue = print::PRNGETNAME();
        const QString title = QFileInfo(spoolFile).fileName();
        refusal = print::sendWhileEventsRun([&] { return print::sendRawFile(queue, spoolFile, title); });
    } else {
        refusal = QStringLiteral("O arquivo ") + spoolFile + QStringLiteral(" não pode ser gravado.");
    }
    QFile::remove(spoolFile);
    QFile::remove(reserved); // the name's reservation ends with the page
    return refusal;
}

// One stored line on `row`: its text placed by the printer, which converts it
// back to the OEM bytes it is stored in, and the report's codes kept in it
// (the pitch) sent as commands at their places.
void writeLine(print::TDosPrn& printer, int row, const QByteArray& line)
{
    printer.Say(row, 0, QString());
    int column = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool code = i < line.size() && static_cast<unsigned char>(line[i]) < 32;
        if (i < line.size() && !code)
            continue;
        const QString text = text::fromCp850(std::string_view(line.constData() + start, i - start));
        printer.Say(row, column, text);
        column += static_cast<int>(text.size());
        if (code)
            printer.Command(QString::number(static_cast<unsigned char>(line[i])));
        start = i + 1;
    }
}

void writeDirect(print::TDosPrn& printer, const QByteArray& pageText)
{
    int row = 0;
    for (QByteArray line : printedLines(pageText)) {
        line.removeIf([](char c) { return c == kFormFeed; });
        writeLine(printer, ++row, line);
    }
    printer.EndPage();
}

} // namespace

QString printPort(PrintSource& preview)
{
    const QString own = preview.port().trimmed();
    return own.isEmpty() ? print::PRNGETPORT().trimmed() : own;
}

QString deviceOfPort(const QString& port)
{
    QString path = port;
    if (path.startsWith(QStringLiteral("file:"))) {
        path = path.mid(5);
        if (path.startsWith(QStringLiteral("//")))
            path = path.mid(2);
    }
    return path.startsWith(u'/') && print::isDeviceFile(path) ? path : QString();
}

QString spoolFileName(const QString& reserved)
{
    const QFileInfo info(reserved);
    QString name = info.fileName().toUpper();
    if (name.endsWith(QStringLiteral(".DBF")))
        name = name.chopped(4) + QStringLiteral(".TXT");
    return reserved.left(reserved.size() - info.fileName().size()) + name;
}

QString PrintPage(PrintSource& preview, print::TDosPrn* printer, const QByteArray& pageText)
{
    if (preview.spool())
        return spoolPage(preview, pageText);
    if (printer)
        writeDirect(*printer, pageText);
    return {};
}

void PrintPrv(PrintSource& preview, const PrintRequest& request, QDialog* dialog)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<print::TDosPrn> printer;
    if (!preview.spool()) {
        const QString device = deviceOfPort(printPort(preview));
        if (!device.isEmpty())
            printer = std::make_unique<print::TDosPrn>(device);
    }
    QString refusal;
    for (int page : pageSequence(request, preview.pageCount(), preview.shownPage())) {
        refusal = PrintPage(preview, printer.get(), preview.pageText(page));
        if (!refusal.isEmpty())
            break; // the pages after it would be refused as well
    }
    if (printer)
        printer->End();
    QApplication::restoreOverrideCursor();
    if (!refusal.isEmpty())
        print::tellRefusal(refusal);
    if (dialog)
        dialog->accept();
    preview.returnToShownPage();
}

} // namespace vz::preview
