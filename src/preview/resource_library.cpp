#include "preview/resource_library.h"

#include <QFile>
#include <QResource>

namespace vz::preview {
namespace {

const QString kRoot = QStringLiteral("/prev32");

QString resourcePath(const QString& folder, const QString& name)
{
    return QLatin1Char(':') + kRoot + QLatin1Char('/') + folder + QLatin1Char('/') + name;
}

} // namespace

ResourceLibrary::~ResourceLibrary()
{
    if (!file_.isEmpty())
        QResource::unregisterResource(file_, kRoot);
}

bool ResourceLibrary::load(const QString& file)
{
    if (!file_.isEmpty() || !QFile::exists(file) || !QResource::registerResource(file, kRoot))
        return false;
    file_ = file;
    QFile strings(QLatin1Char(':') + kRoot + QStringLiteral("/strings.txt"));
    if (strings.open(QIODevice::ReadOnly)) {
        // One string a line: its number, a tab, its text.
        for (const QByteArray& line : strings.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                strings_[line.left(tab).toInt()] = QString::fromUtf8(line.mid(tab + 1));
        }
    }
    return true;
}

QString ResourceLibrary::string(int number) const
{
    const auto found = strings_.find(number);
    return found == strings_.end() ? QString() : found->second;
}

QString ResourceLibrary::plainString(int number) const { return string(number).remove(u'&'); }

QPixmap ResourceLibrary::bitmap(const QString& name) const
{
    const QString spelled = name == u"UnZoom" ? QStringLiteral("Unzoom") : name;
    return QPixmap(resourcePath(QStringLiteral("bitmaps"), spelled), "XPM");
}

QCursor ResourceLibrary::cursor(const QString& name) const
{
    const QPixmap picture(resourcePath(QStringLiteral("cursors"), name), "XPM");
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    // The magnifier points with the centre of its lens.
    return QCursor(picture, picture.width() * 13 / 32, picture.height() * 13 / 32);
}

QIcon ResourceLibrary::icon(const QString& name) const
{
    return QIcon(QPixmap(resourcePath(QStringLiteral("icons"), name), "XPM"));
}

} // namespace vz::preview
