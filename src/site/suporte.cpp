#include "site/suporte.h"

#include "platform/gui/events.h"
#include "platform/gui/msgbox.h"
#include "platform/net/browser.h"
#include "platform/os/process.h"
#include "site/isconnected.h"
#include "site/web_server.h"

namespace vz::site {

void RUNEXPL(const QString& VINTERNE)
{
    net::openInBrowser(QUrl(VINTERNE));
    gui::SYSREFRESH();
}

void CHATMSN()
{
    if (!ISINTERNET()) {
        gui::MSGALERT(QStringLiteral("A Internet não está Conectada"));
        return;
    }
    net::openInBrowser(webServerUrl(QStringLiteral("/livechat.html")));
}

int RUNOUTLOOK(const QString& commandLine)
{
    return os::startProgram(commandLine) ? kProgramStarted : kProgramNotFound;
}

} // namespace vz::site
