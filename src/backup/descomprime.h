#pragma once
// The restore's archive work: the archive's members written into the data
// folder under the progress dialog, then the operator told how it went.
#include <QString>

namespace vz::backup {

// Every member is written beside its target first, and each table checked to
// be a whole table; only when all of them are is anything replaced. Members
// whose names leave the data folder, links and ways through links, members
// unreadable or failing their checksum and tables that are not whole are
// refused, named in one message, and then nothing at all is replaced and no
// index erased. Never replaces a table another station has open: every table
// to be replaced must open exclusively first, else nothing is written. The
// index files of the restored tables are built anew at the end. True when
// every member was restored.
bool DESCOMPRIME(const QString& archivePath);

} // namespace vz::backup
