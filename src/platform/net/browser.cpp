#include "platform/net/browser.h"

#include <QDesktopServices>

namespace vz::net {

bool openInBrowser(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace vz::net
