#pragma once
// Hands an address to the desktop's web browser. The program never runs
// anything it downloads: what the browser does with the address is the user's.
#include <QUrl>

namespace vz::net {

// False when no browser accepted the address.
bool openInBrowser(const QUrl& url);

} // namespace vz::net
