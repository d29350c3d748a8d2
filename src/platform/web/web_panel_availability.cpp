// Whether the web engine may start: decided before any of it is touched,
// because the engine ends the whole process when its sandbox cannot start or
// its helper process is missing.
#include "platform/web/web_panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <unistd.h>

namespace vz::web {

__attribute__((weak)) bool sandboxOffAllowedForTests() { return false; }

namespace {

bool helperInstalled()
{
    QString path = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (path.isEmpty())
        path = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                   .filePath(QStringLiteral("QtWebEngineProcess"));
    const QFileInfo helper(path);
    return helper.isFile() && helper.isExecutable();
}

// A switch "--no-sandbox" (or "-no-sandbox") among the engine's arguments.
bool turnsSandboxOff(const QStringList& arguments)
{
    for (QString argument : arguments) {
        while (argument.startsWith(u'-'))
            argument.remove(0, 1);
        if (argument == u"no-sandbox" || argument.startsWith(u"no-sandbox="))
            return true;
    }
    return false;
}

// The engine reads these itself: the variable QTWEBENGINE_DISABLE_SANDBOX
// (whatever its value), its flags variable and the command line.
bool environmentTurnsSandboxOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QStringList flags =
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ', Qt::SkipEmptyParts);
    return turnsSandboxOff(flags) || turnsSandboxOff(QCoreApplication::arguments());
}

bool procSettingIsZero(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "0";
}

// The sandbox needs an ordinary user and user namespaces.
bool sandboxCanRun()
{
    return geteuid() != 0 && !procSettingIsZero("/proc/sys/kernel/unprivileged_userns_clone") &&
           !procSettingIsZero("/proc/sys/user/max_user_namespaces");
}

} // namespace

bool webPanelAvailable()
{
    if (!helperInstalled())
        return false;
    const bool turnedOff = environmentTurnsSandboxOff();
    if (sandboxOffAllowedForTests())
        return turnedOff || sandboxCanRun();
    return !turnedOff && sandboxCanRun();
}

} // namespace vz::web
