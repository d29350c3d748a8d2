#pragma once
// The program's settings: each one an environment variable with a default,
// listed once in one table so the README's settings table and the code agree.
#include <QString>

#include <span>

namespace vz::os {

enum class Setting {
    Drive,             // root of the "current drive": holds DUDUD and the marker files
    PublicTestHost,    // well-known public host whose name look-up tells we are online
    WebServerHost,     // the maker's web server: version file and installer
    CalculatorCommand, // program that F9 starts
    FirmName,          // firm that keeps the books, first line of the company list
    MsgBarText,        // main window's message bar: the maker's web address and company
    SupportSite,       // remote-support service: installer link of the old support menu
    SupportCode,       // the maker's access code on the remote-support service
    FtpDefaultServer,  // FTP server of a client made without one
    FtpAnonymousPassword, // password of a client made without one (an e-mail address)
    FtpTimeout,        // seconds an FTP wait goes on without a byte from the server
    SupportEmail,      // the maker's support e-mail address, shown by the crash report
    SupportPhone,      // the maker's support telephone number, shown by the crash report
    ErrorFtpHost,      // FTP server of the crash-log upload (no default: unset skips the upload)
    ErrorFtpUser,      // its user (no password default: unset skips the upload)
    ErrorFtpPassword,  // its password, never written into any log
    ErrorFtpLogFolder, // remote folder of the crash-log archives
    ErrorFtpDataFolder, // remote folder of the machine-data files
    SocialSite,        // the social network whose page plug-in the opening dialog shows
    SocialPage,        // the maker's page on that network
};

struct SettingInfo {
    Setting setting;
    const char* variable;     // environment variable
    const char* defaultShown; // the default as the README states it
    const char* meaning;
    QString (*computedDefault)() = nullptr; // a default known only at run time
};

// Every setting, in the order of the README's table.
std::span<const SettingInfo> allSettings();

// The environment variable's value when it is set and not empty, else the default.
QString setting(Setting which);

} // namespace vz::os
