#pragma once
// A table file cut short: its header held more records than the file holds
// (a copy or disk that lost its end). A repair would go on from the records
// found and write a header to match, so before it the file is kept beside the
// table under a name that says it is damaged, and the operator is told what
// was found against what the header held.
#include "data/progress.h"
#include "data/table_paths.h"

#include <QString>

#include <cstdint>
#include <filesystem>

namespace vz::data {

// How the damaged file is kept: copied when the repair goes on from it in
// place, moved when it is a copy that would be erased.
enum class KeepBy { Copying, Moving };

// The message; %1 the table, %2 the records found, %3 those the header held,
// %4 the file kept.
inline const QString kTableCutShort = QStringLiteral(
    "O arquivo %1 estava danificado: seu cabeçalho indicava %3 registros, mas só foram encontrados %2. "
    "O arquivo danificado foi guardado como %4.");

// When `file` (the table's data file or its rebuild copy) holds fewer records
// than its header, keeps it as "<table>.DANIFICADO" in the table's folder (a
// number follows when that name is taken: "LIVCAIXA.DANIFICADO2"), tells the
// operator through `progress` (an alert titled "Atenção") and returns true.
// False, and nothing done, otherwise or when another process holds the file
// exclusively.
bool keepWhenCutShort(const TableDef& def, const Folders& folders, const std::filesystem::path& file,
                      KeepBy how, Progress& progress);

} // namespace vz::data
