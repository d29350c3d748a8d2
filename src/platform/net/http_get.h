#pragma once
// HTTP GET of a whole document as text, waiting in a local event loop.
#include <QString>
#include <QUrl>
#include <chrono>

namespace vz::net {

struct HttpResult {
    bool ok = false;
    QString text;  // the body (UTF-8) when ok
    QString error; // why it failed otherwise
};

// Fetches the URL. A refused connection, an HTTP error status, a body that
// does not arrive before the time-out: each gives ok == false, never a throw.
HttpResult httpGet(const QUrl& url, std::chrono::milliseconds timeout);

} // namespace vz::net
