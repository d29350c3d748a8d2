#pragma once
// The maker's web server: the version file and the installer live there.
#include <QString>
#include <QUrl>

namespace vz::site {

// The address of `path` (starting with "/") on the web server named by the
// WebServerHost setting, which may carry a port; always an http:// address so
// the browser knows what to do with it.
QUrl webServerUrl(const QString& path);

} // namespace vz::site
