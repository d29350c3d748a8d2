#pragma once
// Moving one entry between the book (`cai`) and the backup (`bkp`) so that a
// process stopped at any point leaves it in one of them or in both, never in
// neither: the journal names the move, the copy is appended and committed,
// and only then is the original deleted.
#include "data/period_journal.h"
#include "platform/table/workarea.h"
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

namespace vz::data {

// Both return false, with nothing deleted, when the append was refused
// (NETERR); once the entry has moved, `tally` counts it.
// The current entry of the book, locked, into the backup.
bool moveOutOfBook(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal, const FileIdentity& book,
                   RunTally& tally);
// The current record of the backup back into the book.
bool moveBackToBook(table::WorkArea& bkp, table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book,
                    RunTally& tally);

// Appends a carried-balance entry to the book (period_tables.h), the journal
// naming the append first so that a record left blank by a stop is known and
// the entry, once written, is not written again.
bool appendCarried(table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book, const RunTally& tally,
                   const text::Date& date, const text::Decimal& balance);

struct MoveSettlement {
    enum class Outcome {
        Settled,
        EntryInUse, // another station holds the book's entry locked: nothing changed, try again later
        Unclear     // the entry's contents do not tell which copy is the moved one: both stay
    };
    Outcome outcome = Outcome::Settled;
    QString entry; // the entry concerned (describeEntry), when not settled
    // Unclear: its amount, and how many copies of it each table holds.
    text::Decimal amount;
    std::size_t inBook = 0;
    std::size_t inBackup = 0;
    // The tally of the stopped run, with the entry of the move once it has
    // moved (an Unclear one counts as the stopped run meant: a close's as
    // moved, a restore's as not).
    RunTally tally;
    // The carried-balance entry the stopped run was appending is in the book.
    bool carriedWritten = false;
};

// Finishes the move a stopped run left. An entry found in both tables (the
// copy committed, the original not yet deleted) loses its original, as the
// stopped run meant; a copy cut short (its fields not all written) is
// withdrawn and the original stays; a book record left blank by a stopped
// append goes. While the book is the file the move began on, record numbers
// tell the entry; once it has been packed or rebuilt, its contents (every
// field) do, as long as no other record of either table holds the same.
// Deleted records of the book are never brought back, and no other entry is
// touched.
MoveSettlement settlePendingMove(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp,
                                 const FileIdentity& book);

} // namespace vz::data
