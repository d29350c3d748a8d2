#pragma once
// The printer queues of the print system (CUPS): what a queue is, and sending
// a file to one as a single job. The server is the user's default one
// (CUPS_SERVER, client.conf, the local socket). A printer name is a queue's
// name, or "queue/instance" for an instance of lpoptions: the queue with the
// options the instance keeps; every call here splits the two.
#include <QString>

#include <optional>

namespace vz::print {

struct QueueInfo {
    QString makeAndModel; // the driver
    QString deviceUri;    // where the queue writes: its port
    // Dots per inch along the width that the queue's driver prints at by
    // default (its PPD's DefaultResolution, which the server hands on as
    // printer-resolution-default); 0 when the queue states none: a raw queue,
    // which has no driver and takes the bytes as they are.
    int resolution = 0;
};

// A printer name split into its queue and its instance (empty when none).
struct QueueName {
    QString queue;
    QString instance;
};
QueueName splitPrinterName(const QString& printer);

// The printer's driver, port and resolution; none when the server does not know it.
std::optional<QueueInfo> queueInfo(const QString& printer);

// Sends `file` to `printer` as one raw job titled `title`, passed to the
// device unchanged. Empty when the server took the job; otherwise the reason
// it gave. The file may be erased once this returns: the server keeps its own copy.
QString sendRawFile(const QString& printer, const QString& file, const QString& title);

// The same for a PDF document, which the queue's driver prints; `copies` and
// `sides` (an IPP "sides" value; empty: the queue's own) join the instance's options.
QString sendPdfFile(const QString& printer, const QString& file, const QString& title, int copies,
                    const QString& sides);

} // namespace vz::print
