#include "platform/os/paths.h"

#include "platform/os/settings.h"

#include <QStringList>

#include <system_error>

namespace vz::os {
namespace {

namespace fs = std::filesystem;

QString nameOf(const fs::path& entry) { return QString::fromStdString(entry.filename().string()); }

// The entry of `folder` named `name` whatever its case; an exact match wins,
// and among case variants the first in name order, so the choice is stable.
// A missing entry keeps the given spelling.
fs::path findEntry(const fs::path& folder, const QString& name)
{
    const fs::path given = folder / name.toStdString();
    std::error_code error;
    if (fs::exists(fs::symlink_status(given, error)))
        return given;
    fs::path found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path candidate = it->path();
        if (nameOf(candidate).compare(name, Qt::CaseInsensitive) == 0
            && (found.empty() || candidate.filename() < found.filename()))
            found = candidate;
    }
    return found.empty() ? given : found;
}

struct Start {
    fs::path folder; // where the walk starts
    fs::path top;    // ".." never climbs above it, as at a drive's root
    QString rest;
};

Start splitStart(const QString& path)
{
    if (path.startsWith(u'/'))
        return {"/", "/", path};
    if (path.startsWith(u'\\'))
        return {driveRoot(), driveRoot(), path};
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return {driveRoot(), driveRoot(), path.mid(2)};
    std::error_code error;
    return {fs::current_path(error), "/", path};
}

} // namespace

fs::path driveRoot()
{
    std::error_code error;
    fs::path root = fs::absolute(setting(Setting::Drive).toStdString(), error).lexically_normal();
    if (!root.has_filename() && root.has_relative_path())
        root = root.parent_path(); // "/home/user/" -> "/home/user"
    return root;
}

fs::path dataFolder() { return resolve(QString(u'\\') + QString::fromUtf8(kDataFolderName)); }

bool enterDataFolder()
{
    std::error_code error;
    fs::current_path(dataFolder(), error);
    return !error;
}

fs::path resolve(std::string_view windowsPath)
{
    return resolve(QString::fromUtf8(windowsPath.data(), static_cast<qsizetype>(windowsPath.size())));
}

fs::path resolve(const QString& windowsPath)
{
    Start start = splitStart(windowsPath);
    fs::path result = start.folder;
    const QStringList names = start.rest.replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == u".")
            continue;
        if (name == u"..") {
            if (result != start.top)
                result = result.parent_path();
        } else {
            result = findEntry(result, name);
        }
    }
    return result;
}

} // namespace vz::os
