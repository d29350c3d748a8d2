#pragma once
// The start-up's offer of a newer version published on the maker's web server.
#include "shell/startup_action.h"

#include <QString>
#include <QUrl>

namespace vz::shell {

// The check runs only when the public test host resolves and neither marker
// file ("C:\desenv.sys", "C:\ftp.sys" at the drive's root) exists; the
// conditions are tested in that order and the first that fails stops the test.
bool updateCheckAllowed();

// The program is current when the published version begins with its own
// (compared over the length of the program's version; a shorter text differs).
bool versionIsCurrent(const QString& siteVersion, const QString& programVersion);

// The question put to the operator when a different version is published.
QString updateQuestion(const QString& siteVersion, const QString& programVersion);

// Where the browser fetches the installer.
QUrl installerUrl();

// The whole step: when allowed, asks the web server; when its version differs
// from TVER, asks the operator. Yes opens the installer's address in the
// browser, waits half a second dispatching events and ends the program; No, a
// current version or any failure to learn the version goes on.
StartupAction runUpdateCheck();

} // namespace vz::shell
