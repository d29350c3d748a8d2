#pragma once
// File names as the callers give them. The data folder is case-insensitive by
// contract (other stations see it through a share that ignores case), so a
// name finds its file whatever the spelling of either: "livcaixa" finds
// LIVCAIXA.DBF, and LivCaixa.dbf owns LIVCAIXA.CDX and LIVCAIXA.FPT.
#include <filesystem>
#include <string_view>

namespace vz::table {

// The existing file for a table name, trying .DBF/.dbf when no extension is
// given, the spelling given first. The name with .DBF when none exists.
std::filesystem::path resolveTablePath(const std::filesystem::path& path);
// The same for an index file (.CDX).
std::filesystem::path resolveIndexPath(const std::filesystem::path& path);
// A file of the table's base name with another extension (".CDX", ".FPT"): the
// existing one in any spelling, else the name in the case of the table's extension.
std::filesystem::path companionPath(const std::filesystem::path& tablePath, std::string_view upperExtension);
// The table's own compound index file (its structural index).
std::filesystem::path structuralIndexPath(const std::filesystem::path& tablePath);

} // namespace vz::table
