#pragma once
// The book's carried-balance entries stand for the entries kept in the backup.
#include "data/period_journal.h"
#include "platform/table/workarea.h"

#include <cstdint>
#include <optional>

namespace vz::data {

// Sets the book's carried balance right after a restore (or a stopped one)
// that brought back the entries of `tally`. When the backup holds nothing
// more, the restore was full: every entry of the book whose complement bears
// the carried-balance mark and that can be locked is deleted, and one new
// carried-balance entry stands against those locked elsewhere. Otherwise no
// entry of the book is touched: one new carried-balance entry takes away the
// balance of what came back, dated with the latest date kept in the backup.
// So the book's balance stays that of all entries, wherever they are.
// Returns the number of records left in the backup; std::nullopt when the
// book refused the new entry (NETERR).
std::optional<std::uint32_t> settleRestoredBalance(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal,
                                                   const FileIdentity& book, const RunTally& tally);

} // namespace vz::data
