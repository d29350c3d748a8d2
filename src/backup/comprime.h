#pragma once
// The archive work of the backups under their progress dialogs.
#include <QString>
#include <QStringList>

namespace vz::backup {

// Adds the files (paths relative to the working folder, each also its
// member's name) to the archive (".zip" appended when it has no extension),
// then tells the operator how it went: the success box only when showMessage;
// a failure says on its second line why (nothing to store, the folder
// missing, the disk refusing) and where.
// What a stopped backup left beside our archives in that folder goes first.
bool COMPRIME(const QString& archivePath, const QStringList& files, bool showMessage = true);

} // namespace vz::backup
