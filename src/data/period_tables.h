#pragma once
// What the period close and the period restore share: their tables (the
// company's cash book as `cai`, the history texts as `his`, the backup table
// as `bkp`) and the carried-balance entry that stands in the book for the
// entries kept in the backup.
#include "data/table_paths.h"
#include "platform/table/workarea.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>

namespace vz::data {

inline const QString kInUseExclusive = QStringLiteral("Arquivo está em uso em modo exclusivo");
inline const QString kInformationTitle = QStringLiteral("Informação");
// The titles of the close's and the restore's dialogs, and of their progress boxes.
inline const QString kCloseTitle = QStringLiteral("Gera Backup do Período");
inline const QString kRestoreTitle = QStringLiteral("Restarurar Backup do Período");
inline const QString kMovingEntries = QStringLiteral("Movendo os lançamentos...");
// The beginning of HISTOR2 by which a restore knows a carried-balance entry.
inline constexpr std::string_view kCarriedMark = "APAGUE QUANDO RESTAURAR";

// The company's backup table "bkpcaixa.dbf".
std::filesystem::path bkpcaixaFile(const Folders& folders);

// Opens `cai` and `his` shared with their indexes and the backup table `bkp`
// without index, creating it as a copy of the book's structure when missing.
// The backup is held exclusively: it is this feature's alone, and one close
// or restore at a time keeps its record numbers and the move journal true.
// A table in use elsewhere: all tables closed, false (the caller tells the
// operator kInUseExclusive).
bool openPeriodTables(const Folders& folders);
// Only the book `cai` (shared, with its index file when it has one, in record
// order) and the backup `bkp` as above, for the settlement of a stopped run
// (period_run.h). False, with nothing said and all tables closed, when one is
// in use elsewhere; throws table::TableError for a damaged file.
bool openBookAndBackup(const Folders& folders);

// The entry's amount with its sign: "E" adds, "S" takes away, other types count nothing.
text::Decimal signedAmount(const table::WorkArea& area);
bool isCarriedEntry(const table::WorkArea& area);
// Copies the seven fields of the current record of `from` into the current (locked) record of `to`.
void copyEntry(const table::WorkArea& from, table::WorkArea& to);
// The seven fields of the current record: the entry, to be found again by its contents.
using EntryValues = std::array<table::Value, 7>;
EntryValues entryValues(const table::WorkArea& area);
bool holdsEntry(const table::WorkArea& area, const EntryValues& entry);
// The entry as the operator is told of it: "20/01/2024 E 7,25 ALUGUEL".
QString describeEntry(const table::WorkArea& area);
// The visible records of the active order, from its top, up to the first one
// dated after `until`; leaves the area at that record.
std::uint32_t countUpTo(table::WorkArea& area, const text::Date& until);

// Appends the carried-balance entry holding `balance`, dated `date`, to `cai`
// and commits it. False (NETERR) when the append was refused.
bool appendCarriedEntry(table::WorkArea& cai, const text::Date& date, const text::Decimal& balance);

} // namespace vz::data
