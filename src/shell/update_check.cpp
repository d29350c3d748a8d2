#include "shell/update_check.h"

#include "platform/gui/events.h"
#include "platform/gui/msgbox.h"
#include "platform/net/browser.h"
#include "site/isconnected.h"
#include "site/marker_files.h"
#include "session/sessao.h"
#include "session/texts.h"
#include "site/versaosite.h"
#include "site/web_server.h"

namespace vz::shell {

bool updateCheckAllowed()
{
    return site::ISINTERNET() && !site::markerFilePresent();
}

bool versionIsCurrent(const QString& siteVersion, const QString& programVersion)
{
    return siteVersion.left(programVersion.size()) == programVersion;
}

QString updateQuestion(const QString& siteVersion, const QString& programVersion)
{
    return QStringLiteral("Atenção Usuario,seu sistema está desatualizado ,\r\n")
         + QStringLiteral("Existe Uma Nova Versão No Site :") + siteVersion + QStringLiteral("\r\n")
         + QStringLiteral("Versão Atual:") + programVersion + QStringLiteral("\r\n")
         + QStringLiteral("Deseja Fazer o Download?");
}

QUrl installerUrl()
{
    return site::webServerUrl(QStringLiteral("/sistemas/vorb/Vorb_Atualiza.exe"));
}

StartupAction runUpdateCheck()
{
    if (!updateCheckAllowed())
        return StartupAction::Continue;
    const std::optional<QString> siteVersion = site::VERSAOSITE();
    if (!siteVersion)
        return StartupAction::Continue;
    const QString programVersion = session::Sessao::TVER.get();
    if (versionIsCurrent(*siteVersion, programVersion))
        return StartupAction::Continue;
    if (!vz::gui::MSGYESNO(updateQuestion(*siteVersion, programVersion), session::kQuestion))
        return StartupAction::Continue;
    // The browser fetches the installer; the operator decides whether to run it.
    vz::net::openInBrowser(installerUrl());
    vz::gui::SYSWAIT(0.5);
    return StartupAction::EndProgram;
}

} // namespace vz::shell
