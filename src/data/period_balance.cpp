/*
 * Counts what the backup still holds, then offsets the book with one new carried-balance entry.
 * That entry either takes away the restored tally or replaces the old carried entries.
 */
#include "data/period_balance.h"

#include "data/period_moves.h"
#include "data/period_tables.h"
#include "platform/table/engine.h"
#include "session/funcoes.h"

#include <algorithm>

namespace vz::data {

std::optional<std::uint32_t> settleRestoredBalance(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal,
                                                   const FileIdentity& book, const RunTally& tally)
{
    text::Date latest;
    std::uint32_t left = 0;
    for (bkp.goTop(); !bkp.eof(); bkp.skip()) {
        ++left;
        latest = std::max(latest, bkp.get("DATAMOV").date());
    }

    table::select("cai");
    // With entries left, the offset is the tally's negated balance: a tally of 500.00 gives an
    // entry of -500.00.
    text::Decimal missing = -tally.balance;
    if (left == 0) {
        text::Decimal standing; // carried-balance entries that stay (locked elsewhere)
        for (cai.goTop(); !cai.eof(); cai.skip()) {
            if (!isCarriedEntry(cai))
                continue;
            latest = std::max(latest, cai.get("DATAMOV").date());
            if (session::TRAVAREG()) {
                cai.deleteRecord();
                cai.commit();
            } else {
                standing += signedAmount(cai);
            }
        }
        // Full restore: only carried entries locked elsewhere still count, so the offset cancels
        // exactly their sum.
        missing = -standing;
    }
    // A zero offset appends nothing and counts as balanced.
    const bool balanced = missing.isZero() || appendCarried(cai, journal, book, tally, latest, missing);
    cai.unlock();
    if (!balanced)
        return std::nullopt;
    return left;
}

} // namespace vz::data
