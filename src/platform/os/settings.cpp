#include "platform/os/settings.h"

#include <QDir>
#include <QtGlobal>

#include <array>

namespace vz::os {
namespace {

QString homeFolder() { return QDir::homePath(); }

constexpr std::array<SettingInfo, 20> kSettings{{
    {Setting::Drive, "VAZEZAR_DRIVE", "the user's home folder",
     "root of the current drive: holds the data folder DUDUD and the marker files desenv.sys and ftp.sys",
     homeFolder},
    {Setting::PublicTestHost, "VAZEZAR_PUBLIC_TEST_HOST", "example.com",
     "public host whose name look-up tells that the machine is online (update check)"},
    {Setting::WebServerHost, "VAZEZAR_WEB_HOST", "www.vazezar.example",
     "the maker's web server: version file atualiza.xml, installer, default host of the connection test"},
    {Setting::CalculatorCommand, "VAZEZAR_CALCULATOR", "xcalc",
     "calculator program that F9 starts (run directly, without a shell)"},
    {Setting::FirmName, "VAZEZAR_FIRM_NAME", "",
     "name of the firm that keeps the books, printed on the company list"},
    {Setting::MsgBarText, "VAZEZAR_MSGBAR_TEXT", "www.vazezar.example - Vazezar Sistemas",
     "default message of the main window's message bar: the maker's web address and company"},
    {Setting::SupportSite, "VAZEZAR_SUPPORT_SITE", "https://suporte.vazezar.example",
     "remote-support service whose installer link the old support menu opens (path /i)"},
    {Setting::SupportCode, "VAZEZAR_SUPPORT_CODE", "",
     "the maker's access code on the remote-support service (query key c of the link)"},
    {Setting::FtpDefaultServer, "VAZEZAR_FTP_DEFAULT_SERVER", "192.168.0.1",
     "FTP server (name or IPv4 address) of an FTP session made without a server of its own"},
    {Setting::FtpAnonymousPassword, "VAZEZAR_FTP_ANONYMOUS_PASSWORD", "anonimo@vazezar.example",
     "password (an e-mail address) of an FTP session made without a password of its own"},
    {Setting::FtpTimeout, "VAZEZAR_FTP_TIMEOUT", "30",
     "seconds an FTP wait (connection, reply, transfer) goes on without a byte from the server before it fails"},
    {Setting::SupportEmail, "VAZEZAR_SUPPORT_EMAIL", "suporte@vazezar.example",
     "the maker's support e-mail address that the crash report dialog shows"},
    {Setting::SupportPhone, "VAZEZAR_SUPPORT_PHONE", "(11) 5555-0100",
     "the maker's support telephone number that the crash report dialog shows"},
    {Setting::ErrorFtpHost, "VAZEZAR_ERROR_FTP_HOST", "",
     "FTP server (name or address, optionally :port, else port 21) that the crash-log upload sends to; "
     "unset, nothing is sent"},
    {Setting::ErrorFtpUser, "VAZEZAR_ERROR_FTP_USER", "quarmivente1", "user of the crash-log upload"},
    {Setting::ErrorFtpPassword, "VAZEZAR_ERROR_FTP_PASSWORD", "",
     "password of that user, never written into any log; unset, nothing is sent"},
    {Setting::ErrorFtpLogFolder, "VAZEZAR_ERROR_FTP_LOG_FOLDER", "erros/",
     "remote folder that receives the packed crash logs"},
    {Setting::ErrorFtpDataFolder, "VAZEZAR_ERROR_FTP_DATA_FOLDER", "dados/",
     "remote folder that receives the machine-data file (screen resolution)"},
    {Setting::SocialSite, "VAZEZAR_SOCIAL_SITE", "https://www.rede-social.example",
     "the social network (scheme, host, optionally :port) whose page plug-in /plugins/likebox.php the opening "
     "dialog's web panel shows"},
    {Setting::SocialPage, "VAZEZAR_SOCIAL_PAGE", "https://www.rede-social.example/vazezar",
     "the maker's page on that network, shown by the plug-in (its query key href)"},
}};

// Rows stand in the order of the enum, so a setting is its own index.
constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (static_cast<std::size_t>(kSettings[i].setting) != i)
            return false;
    return true;
}
static_assert(rowsInEnumOrder());

} // namespace

std::span<const SettingInfo> allSettings() { return kSettings; }

QString setting(Setting which)
{
    const SettingInfo& row = kSettings[static_cast<std::size_t>(which)];
    QString value = qEnvironmentVariable(row.variable);
    if (!value.isEmpty())
        return value;
    return row.computedDefault ? row.computedDefault() : QString::fromUtf8(row.defaultShown);
}

} // namespace vz::os
