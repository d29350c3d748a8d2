#pragma once
// The restore's archive work: the archive's members written into the data
// folder under the progress dialog, then the operator told how it went.
#include <QString>

namespace vz::backup {

// Every member is written beside its target first, no further than the size
// its entry declares, and each table checked to be a whole table; only when
// all of them are is anything replaced. Members whose names leave the data
// folder, links and ways through links, members unreadable, failing their
// checksum or inflating past their size, tables that are not whole, members
// declaring more than any table or than the disk has left, and those the
// disk refused (named by file, with the reason) are refused, named in one
// message under their reasons, and then nothing at all is replaced and no
// index erased. Never replaces a table another station has open: every table
// to be replaced must open exclusively first, else nothing is written. The
// index files of the restored tables are built anew at the end. True when
// every member was restored.
bool DESCOMPRIME(const QString& archivePath);

} // namespace vz::backup
