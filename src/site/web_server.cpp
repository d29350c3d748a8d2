#include "site/web_server.h"

#include "platform/os/settings.h"

namespace vz::site {

QUrl webServerUrl(const QString& path)
{
    return QUrl(QStringLiteral("http://") + vz::os::setting(vz::os::Setting::WebServerHost).trimmed() + path);
}

} // namespace vz::site
