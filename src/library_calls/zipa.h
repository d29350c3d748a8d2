#pragma once
// A ZIP archive written through the DLL folder's "bszip.dll".
#include <QString>
#include <QStringList>

namespace vz::library_calls {

// Heads the list of the files an archive was written without; %1 is the archive as passed.
inline const QString kZipaNotStored = QStringLiteral("Arquivos não guardados em %1:");

// Erases the archive, then has the library write the listed files into it,
// each under its bare file name (the text after the last separator),
// deflated at level 2. The library stays loaded for the whole archive. True
// when every file was stored. A file that cannot be read, or whose bare name
// an earlier file of the list took, is left out: the archive holds the others
// and an alert box lists the files left out (one path a line); false then.
// False also after the load error when the library is missing.
bool ZIPA(const QString& archive, const QStringList& files);

} // namespace vz::library_calls
