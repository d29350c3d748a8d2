#pragma once
// The book's carried-balance entries stand for the entries kept in the backup.
#include "data/period_journal.h"
#include "platform/table/workarea.h"

#include <cstdint>
#include <optional>

namespace vz::data {

// Sets the book's carried-balance entries right after a restore (or a stopped
// run): every one that can be locked is deleted and, when the entries still in
// the backup are not covered by those that stay, one new carried-balance entry
// holds the difference, dated with the latest date kept in the backup. So the
// book's balance stays that of all entries, wherever they are. The backup's own
// carried-balance entries stand for entries before them and are not counted.
// Returns the number of records left in the backup; std::nullopt when the
// book refused the new entry (NETERR).
std::optional<std::uint32_t> settleCarriedBalance(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal,
                                                  const FileIdentity& book);

} // namespace vz::data
