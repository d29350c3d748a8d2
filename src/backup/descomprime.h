#pragma once
// The restore's archive work: the archive's members written into the data
// folder under the progress dialog, then the operator told how it went.
#include <QString>

namespace vz::backup {

// Never writes outside the data folder: members whose names leave it, links
// and ways through links are refused with a message and written nowhere.
// Never replaces a table another station has open: every table to be
// replaced must open exclusively first, else nothing at all is written. The
// index files of the restored tables are built anew at the end. True when
// every member was written.
bool DESCOMPRIME(const QString& archivePath);

} // namespace vz::backup
