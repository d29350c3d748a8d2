#pragma once
// The index files of tables a restore replaces: erased before the tables are
// swapped in, so that no index ever names records its table lacks, and built
// anew from the restored tables afterwards.
#include "data/table_paths.h"

#include <QStringList>

#include <string>
#include <vector>

namespace vz::backup {

struct RestoredIndexes {
    bool shared = false;               // a register of the data folder is restored
    std::vector<std::string> companies; // company folders whose cash book is restored
};

// Which indexed tables the members (names relative to the data folder) replace.
RestoredIndexes restoredIndexes(const QStringList& members);

void eraseIndexes(const RestoredIndexes& restored, const std::string& tmae);

// Rebuilds them inside the progress dialog. A table another station opened
// in between keeps no index file, which its next opening rebuilds.
void rebuildIndexes(const RestoredIndexes& restored, const std::string& tmae);

} // namespace vz::backup
