#pragma once
// File names as the callers give them: "livcaixa" finds LIVCAIXA.DBF, and a
// table's own index file is its base name with .CDX in the same case.
#include <filesystem>

namespace vz::table {

// The existing file for a table name, trying .DBF/.dbf when no extension is
// given and the base name in either case. The name with .DBF when none exists.
std::filesystem::path resolveTablePath(const std::filesystem::path& path);
// The same for an index file (.CDX).
std::filesystem::path resolveIndexPath(const std::filesystem::path& path);
// The table's own compound index file: the existing one, else the name in the
// table's extension case.
std::filesystem::path structuralIndexPath(const std::filesystem::path& tablePath);

} // namespace vz::table
