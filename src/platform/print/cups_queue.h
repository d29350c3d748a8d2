#pragma once
// The printer queues of the print system (CUPS): what a queue is, and sending
// a file to one as a single raw job, passed to the device unchanged. The
// server is the user's default one (CUPS_SERVER, client.conf, the local socket).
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

// The queue's driver, port and resolution; none when the server does not know the queue.
std::optional<QueueInfo> queueInfo(const QString& queue);

// Sends `file` to `queue` as one raw job titled `title`. Empty when the
// server took the job; otherwise the reason it gave. The file may be erased
// once this returns: the server keeps its own copy.
QString sendRawFile(const QString& queue, const QString& file, const QString& title);

} // namespace vz::print
