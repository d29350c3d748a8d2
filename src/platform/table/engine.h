#pragma once
// The process's work areas and the engine-wide settings (engine_settings.h):
// open a table under an alias, select an area by alias or number, close,
// create tables. A refused open or append sets NETERR instead of throwing.
#include "platform/table/engine_settings.h"
#include "platform/table/field_def.h"
#include "platform/table/open_mode.h"
#include "platform/table/workarea.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vz::table {

// Opens a table in a new work area (the lowest free number) or in the current
// one, under an alias (default: the file's base name in capitals). The table's
// own same-named .CDX, when present, is opened with it and its first tag
// controls. Returns nullptr with NETERR set when another process holds the
// table; throws TableError for a missing or damaged file.
WorkArea* use(const std::filesystem::path& path, std::string_view alias = {},
              std::optional<OpenMode> mode = std::nullopt, bool newArea = true);

// True when no other process has the table open, so that an exclusive open
// would be granted now. Only the table file is tried: a damaged index file does
// not hide whether the table is free. The exclusive open, when granted, sets a
// header record count that a stopped writer left short right (DbfFile::open).
// Throws TableError for a missing or damaged table.
bool tableFree(const std::filesystem::path& path);

// Sets the table's header record count right when a writer stopped before its
// header left it short of the whole records in the file, and no other process
// has the table open (one that has may be appending); otherwise changes
// nothing. Throws TableError for a missing or damaged table.
void settleRecordCount(const std::filesystem::path& path);

// The fields of a table, read with a shared open of the table file alone (its
// index file plays no part); std::nullopt with NETERR set when another process
// holds the table exclusively. Throws TableError for a missing or damaged table.
std::optional<Structure> tableStructure(const std::filesystem::path& path);

// Makes an area current; nullptr (and the current area unchanged) when none matches.
WorkArea* select(std::string_view alias);
WorkArea* select(int number);
WorkArea* current();              // nullptr when the current area is empty
WorkArea* area(std::string_view alias); // without selecting it
void closeArea(std::string_view alias);
void closeAll();

// New tables (an existing file of that name is replaced).
void create(const std::filesystem::path& path, const Structure& fields);
// The empty structure table: FIELD_NAME C 10, FIELD_TYPE C 1, FIELD_LEN N 3, FIELD_DEC N 3.
void createStructureTable(const std::filesystem::path& path);
// A table whose fields are the rows of a structure table.
void createFrom(const std::filesystem::path& path, const std::filesystem::path& structureTable);

} // namespace vz::table
