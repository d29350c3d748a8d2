#include "platform/zip/member_names.h"

#include "platform/os/paths.h"

#include <QStringList>

#include <system_error>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

bool startsWithDrive(const QString& name)
{
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter();
}

} // namespace

QString normalName(const QString& memberName)
{
    QString name = memberName;
    return name.replace(u'\\', u'/');
}

QString storedName(const QString& listedPath)
{
    QString name = normalName(listedPath);
    if (startsWithDrive(name))
        name.remove(0, 2);
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

bool nameStaysInside(const QString& memberName)
{
    const QString name = normalName(memberName);
    if (name.isEmpty() || name.startsWith(u'/') || startsWithDrive(name))
        return false;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    return !parts.isEmpty() && !parts.contains(QStringLiteral(".."));
}

bool namesFolder(const QString& memberName) { return normalName(memberName).endsWith(u'/'); }

fs::path memberTarget(const fs::path& folder, const QString& memberName)
{
    if (!nameStaysInside(memberName))
        return {};
    // Each step is resolved on its own, so that a link anywhere on the way is seen.
    fs::path target = folder;
    const QStringList parts = normalName(memberName).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        target = os::resolve(QString::fromStdString(target.string()) + u'/' + part);
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(target, error)))
            return {};
    }
    return target;
}

} // namespace vz::zip
