#pragma once
// The folder for the program's passing files (the preview's page tables and
// spool files): TMPDIR, else TMP, whichever first names an existing folder,
// else /tmp. It ends with "/".
#include <QString>

namespace vz::os {

QString temporaryFolder();

} // namespace vz::os
