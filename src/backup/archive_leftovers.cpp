/*
 * Removes the leftovers in a folder by giving zip::removeLeftovers a name test: "Dudud.zip", "EMP"
 * plus any two characters and ".zip", or the archive named.
 */
#include "backup/archive_leftovers.h"

#include "platform/zip/archive_file_source.h"

#include <QRegularExpression>

namespace vz::backup {

void removeArchiveLeftovers(const std::filesystem::path& folder, const QString& archive)
{
    static const QRegularExpression ours(QStringLiteral("^(Dudud|EMP..)\\.zip$"),
                                         QRegularExpression::CaseInsensitiveOption);
    zip::removeLeftovers(folder, [&](const QString& name) {
        // An empty archive name adds no match, so only the pattern counts.
        return ours.match(name).hasMatch() || (!archive.isEmpty() && name.compare(archive, Qt::CaseInsensitive) == 0);
    });
}

} // namespace vz::backup
