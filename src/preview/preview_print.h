#pragma once
// Printing from the text preview: the print dialog "Impressão" and the
// sending of the chosen pages to the current printer.
//
// Spooled (as every preview of this system prints), each page is written to
// a spool file in the preview's temporary folder, sent to the current printer
// queue as one raw job while the preview goes on handling its events, and
// erased. Direct, the pages are written through the raw text printer to the
// port when the port is a device file.
#include "preview/page_choice.h"
#include "preview/print_source.h"

#include <QByteArray>
#include <QString>

class QDialog;

namespace vz::print {
class TDosPrn;
}

namespace vz::preview {

// The print dialog; its "&Ok" runs PrintPrv.
void Print(PrintSource& preview);

// Sends the pages of `request` (a refused page is told to the operator and
// ends the sending), closes `dialog` when one is given and puts the page
// table back on the page shown.
void PrintPrv(PrintSource& preview, const PrintRequest& request, QDialog* dialog = nullptr);

// Sends one page: spooled when the preview spools, else through `printer`
// (nullptr: the port is no device and the page goes nowhere). Empty when
// the page went; otherwise why the printer refused it.
QString PrintPage(PrintSource& preview, print::TDosPrn* printer, const QByteArray& pageText);

// The port printing goes to: the preview's own when it has one, else the
// current printer's, without surrounding blanks.
QString printPort(PrintSource& preview);

// The device file a port names ("/dev/usb/lp0", or "file:///dev/usb/lp0" as
// a queue's device); empty when it names none.
QString deviceOfPort(const QString& port);

// The spool file of a page: the reserved name `reserved` ("4529678.dbf")
// with its file name in capitals and ".TXT" for ".DBF".
QString spoolFileName(const QString& reserved);

} // namespace vz::preview
