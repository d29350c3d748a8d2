#pragma once
// Paths of the tables as the program spells them ("\" + TMAE + "\" + file, or
// "\" + TMAE + "\" + TEMP + "\" + file), resolved to real paths by the os module.
#include "data/table_defs.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vz::data {

// The data folder (TMAE) and the company folder inside it (TEMP) of a run.
struct Folders {
    std::string tmae;
    std::string temp;
};

// The table's file with the extension given as the program names it
// ("\DUDUD\EMP01\LIVCAIXA.DBF"), for messages and for tableFile.
std::string programFile(const TableDef& def, const Folders& folders, std::string_view extension);

// The real path of the table's file with the extension given (".DBF", ".CDX", ".ALT").
std::filesystem::path tableFile(const TableDef& def, const Folders& folders,
                                std::string_view extension);

// The real path of the folder the table lies in.
std::filesystem::path tableFolder(const TableDef& def, const Folders& folders);

} // namespace vz::data
