#include "shell/zipa.h"

#include "platform/gui/events.h"
#include "platform/os/paths.h"
#include "shell/bszip_calls.h"
#include "shell/library_call.h"

#include <QRegularExpression>

#include <filesystem>

namespace vz::shell {
namespace {

QString systemPath(const QString& windowsPath) { return QString::fromStdString(os::resolve(windowsPath).string()); }

QString bareName(const QString& path)
{
    return path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
}

} // namespace

bool ZIPA(const QString& archive, const QStringList& files)
{
    const QString target = systemPath(archive);
    std::error_code ignored;
    std::filesystem::remove(target.toStdString(), ignored);
    gui::SYSREFRESH();

    const QString library = QStringLiteral("bszip.dll");
    const os::RunTimeLibrary held(libraryFile(library));
    if (!held.loaded()) {
        reportLibraryNotLoaded(library);
        return false;
    }
    ZCREATENEWZIP(target);
    gui::SYSREFRESH();
    for (const QString& file : files) {
        ZORDERFILE(systemPath(file), bareName(file), 0);
        gui::SYSREFRESH();
    }
    const std::optional<QString> written = ZCOMPRESSFILES(QString(), QString(), 2, 0, 0, QString(), 0);
    gui::SYSREFRESH();
    ZCLOSEZIPFILE();
    gui::SYSREFRESH();
    return written && written->isEmpty();
}

} // namespace vz::shell
