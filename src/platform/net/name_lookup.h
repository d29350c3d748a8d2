#pragma once
// Host name look-up through the event loop: the caller waits, but window
// events go on being dispatched while the resolver works.
#include <QHostAddress>
#include <QList>
#include <QString>
#include <chrono>

namespace vz::net {

// Addresses of a host; empty when the name does not resolve, the look-up
// fails or the time-out passes first. The unspecified address ("0.0.0.0"
// or "::") is not an address of the host and is left out.
QList<QHostAddress> lookupHost(const QString& host, std::chrono::milliseconds timeout);

// True when the look-up gives at least one address.
bool hostResolves(const QString& host, std::chrono::milliseconds timeout);

} // namespace vz::net
