#include "platform/net/name_lookup.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>

namespace vz::net {

QList<QHostAddress> lookupHost(const QString& host, std::chrono::milliseconds timeout)
{
    if (host.trimmed().isEmpty())
        return {};

    QEventLoop loop;
    QList<QHostAddress> found;
    bool answered = false;
    // The loop is the context of the callback: once it is gone (time-out),
    // a late answer is dropped by Qt instead of reaching a dead frame.
    const int id = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& info) {
        answered = true;
        if (info.error() == QHostInfo::NoError)
            found = info.addresses();
        loop.quit();
    });
    if (!answered) {
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answered)
        QHostInfo::abortHostLookup(id);

    QList<QHostAddress> usable;
    for (const QHostAddress& address : found) {
        if (!address.isNull() && address != QHostAddress::AnyIPv4 && address != QHostAddress::AnyIPv6)
            usable.append(address);
    }
    return usable;
}

bool hostResolves(const QString& host, std::chrono::milliseconds timeout)
{
    return !lookupHost(host, timeout).isEmpty();
}

} // namespace vz::net
