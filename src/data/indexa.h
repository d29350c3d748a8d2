#pragma once
// The index files of the main tables: after an exclusive-use test, the old
// index files are erased and each table is packed and its tags created anew.
// The shared registers are rebuilt when one of their index files is missing or
// unsound; the company's cash book when its own is, or on demand.
#include "data/table_paths.h"
#include "data/progress.h"

namespace vz::data {

// True when the index file of any shared table (SEMPRE06, HISTORIC, CONTAS) /
// of the company's cash book must be rebuilt: it is missing, flagged as left
// half-written, fails the tree check, lacks a tag of the table's definition
// (or holds it out of order or with another key), or a tag's key count
// differs from the table's record count. Fewer keys than records while
// another station has the table open is taken for a write under way; so is a
// table header holding more records than the file. Free, that table was cut
// short and is rebuilt.
bool sharedIndexNeedsRebuild(const Folders& folders);
bool companyIndexNeedsRebuild(const Folders& folders);

// The exclusive-use tests: true when every table of the set opens exclusively.
// They turn the exclusive-open setting on and leave it on, with all tables closed.
bool sharedTablesFree(const Folders& folders);
bool companyTableFree(const Folders& folders);

// Close all tables and erase the index files of the set.
void eraseSharedIndexes(const Folders& folders);
void eraseCompanyIndex(const Folders& folders);

// The rebuilds: false when the exclusive-use test failed (nothing erased; the
// caller tells the operator and ends the program). A table that cannot be
// opened at its own step is skipped and keeps no index file. Before the book
// is packed, a period close or restore stopped midway is settled, and a table
// file cut short is kept beside the table (cut_short_table.h); what the
// operator must read of either goes to `progress`.
bool REORGANIZA(Progress& progress, const Folders& folders);
bool REORGANIZ2(Progress& progress, const Folders& folders);

} // namespace vz::data
