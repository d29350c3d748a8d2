#pragma once
// A ZIP archive written through the DLL folder's "bszip.dll".
#include <QString>
#include <QStringList>

namespace vz::shell {

// Erases the archive, then has the library write the listed files into it,
// each under its bare file name (the text after the last separator),
// deflated at level 2; files that cannot be read are left out. The library
// stays loaded for the whole archive. True when the archive was written;
// false when it was not, or after the load error when the library is missing.
bool ZIPA(const QString& archive, const QStringList& files);

} // namespace vz::shell
