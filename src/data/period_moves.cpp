#include "data/period_moves.h"

#include "data/period_tables.h"
#include "platform/table/engine.h"

#include <vector>

namespace vz::data {

namespace {

using Outcome = MoveSettlement::Outcome;

void deleteCommitted(table::WorkArea& area)
{
    area.deleteRecord();
    area.commit();
}

MoveSettlement notSettled(Outcome outcome, const table::WorkArea& area)
{
    MoveSettlement settled;
    settled.outcome = outcome;
    settled.entry = describeEntry(area);
    return settled;
}

MoveSettlement inUse(const table::WorkArea& cai) { return notSettled(Outcome::EntryInUse, cai); }

// A close stopped between the journal and the deletion of the book's entry.
MoveSettlement settleClose(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp)
{
    if (move.backupRecord > bkp.lastRec())
        return {}; // the copy was never appended
    bkp.goTo(move.backupRecord);
    if (bkp.deleted())
        return {};
    cai.goTo(move.bookRecord);
    if (cai.eof() || cai.deleted())
        return {}; // the move was finished
    if (!cai.rlock())
        return inUse(cai);
    if (holdsEntry(cai, entryValues(bkp)))
        deleteCommitted(cai);
    else
        deleteCommitted(bkp);
    cai.unlock();
    return {};
}

bool blank(const table::WorkArea& area)
{
    return area.get("DATAMOV").date().isEmpty() && area.get("TIPOMOV").bytes() == " "
           && area.get("VALORMO").decimal().isZero() && area.get("HISTOR1").bytes().find_first_not_of(' ')
                                                            == std::string::npos;
}

// An append to the book stopped before its fields were written left a blank
// record among those after record `after`; a station's own append under way
// keeps its lock. With `copied` (a restore), the book's copy of that backup
// record, once found, ends its move.
void settleBookAppend(std::uint32_t after, table::WorkArea& cai, table::WorkArea* copied)
{
    const std::uint32_t last = cai.lastRec();
    for (std::uint32_t recno = after + 1; recno <= last; ++recno) {
        cai.goTo(recno);
        if (cai.deleted())
            continue;
        if (copied && holdsEntry(cai, entryValues(*copied))) {
            deleteCommitted(*copied);
            copied = nullptr;
        } else if (blank(cai) && cai.rlock()) {
            deleteCommitted(cai);
            cai.unlock();
        }
    }
}

// A restore stopped between the journal and the deletion of the backup's
// record: its copy, if any, is among the book's records appended since.
MoveSettlement settleRestore(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp)
{
    bkp.goTo(move.backupRecord);
    settleBookAppend(move.bookCount, cai, bkp.eof() || bkp.deleted() ? nullptr : &bkp);
    return {};
}

// The records of `area` that hold `entry`, deleted ones too when asked.
std::vector<std::uint32_t> holders(table::WorkArea& area, const EntryValues& entry, bool withDeleted)
{
    std::vector<std::uint32_t> found;
    const std::uint32_t last = area.lastRec();
    for (std::uint32_t recno = 1; recno <= last; ++recno) {
        area.goTo(recno);
        if ((withDeleted || !area.deleted()) && holdsEntry(area, entry))
            found.push_back(recno);
    }
    return found;
}

// The book has been packed or rebuilt since the move began, so its record
// numbers mean other records; the backup, never packed, keeps its own. The
// moved entry is the backup's record (the close's copy, the restore's
// source), found in the book by its contents. Another record of either table
// with the same contents (deleted ones of the backup included, which a
// restore left) could be the one that was moved: that is not guessed.
MoveSettlement settleByContents(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp)
{
    settleBookAppend(0, cai, nullptr);
    if (move.kind == PendingMove::Kind::Carried || move.backupRecord > bkp.lastRec())
        return {};
    bkp.goTo(move.backupRecord);
    if (bkp.deleted())
        return {}; // a restore's move was finished
    if (move.kind == PendingMove::Kind::Close && blank(bkp)) {
        deleteCommitted(bkp); // the copy was cut short; the original stayed
        return {};
    }
    const EntryValues entry = entryValues(bkp);
    const std::vector<std::uint32_t> inBook = holders(cai, entry, false);
    if (inBook.empty())
        return {}; // a close's move was finished, or a restore's copy never made
    const std::vector<std::uint32_t> inBackup = holders(bkp, entry, false);
    if (inBook.size() > 1 || holders(bkp, entry, true).size() > 1) {
        bkp.goTo(move.backupRecord);
        MoveSettlement unclear = notSettled(Outcome::Unclear, bkp);
        unclear.amount = bkp.get("VALORMO").decimal();
        unclear.inBook = inBook.size();
        unclear.inBackup = inBackup.size();
        return unclear;
    }
    if (move.kind == PendingMove::Kind::Restore) {
        bkp.goTo(move.backupRecord);
        deleteCommitted(bkp);
        return {};
    }
    cai.goTo(inBook.front());
    if (!cai.rlock())
        return inUse(cai);
    deleteCommitted(cai);
    cai.unlock();
    return {};
}

// Whether the move's entry ended in the table it was moving to: a close's
// copy stands in the backup, a restore's record is gone from it.
bool entryMoved(const PendingMove& move, table::WorkArea& bkp)
{
    if (move.backupRecord == 0 || move.backupRecord > bkp.lastRec())
        return false;
    bkp.goTo(move.backupRecord);
    return (move.kind == PendingMove::Kind::Close) != bkp.deleted();
}

// The carried-balance entry the move was appending, among the book's records
// after `after` that are not deleted.
bool carriedWritten(const PendingMove& move, table::WorkArea& cai, std::uint32_t after)
{
    const std::uint32_t last = cai.lastRec();
    for (std::uint32_t recno = after + 1; recno <= last; ++recno) {
        cai.goTo(recno);
        if (!cai.deleted() && isCarriedEntry(cai) && cai.get("DATAMOV").date() == move.carriedDate
            && signedAmount(cai) == move.carriedAmount)
            return true;
    }
    return false;
}

} // namespace

bool moveOutOfBook(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal, const FileIdentity& book,
                   RunTally& tally)
{
    journal.record(pendingMove(PendingMove::Kind::Close, cai.recNo(), bkp.lastRec() + 1, 0, book, tally));
    if (!bkp.append())
        return false;
    copyEntry(cai, bkp);
    bkp.commit();
    deleteCommitted(cai);
    tally.count(bkp.get("DATAMOV").date(), signedAmount(bkp));
    return true;
}

bool moveBackToBook(table::WorkArea& bkp, table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book,
                    RunTally& tally)
{
    journal.record(pendingMove(PendingMove::Kind::Restore, 0, bkp.recNo(), cai.lastRec(), book, tally));
    if (!cai.append())
        return false;
    copyEntry(bkp, cai);
    cai.commit();
    deleteCommitted(bkp);
    tally.count(bkp.get("DATAMOV").date(), signedAmount(bkp));
    return true;
}

bool appendCarried(table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book, const RunTally& tally,
                   const text::Date& date, const text::Decimal& balance)
{
    PendingMove move = pendingMove(PendingMove::Kind::Carried, 0, 0, cai.lastRec(), book, tally);
    move.carriedDate = date;
    move.carriedAmount = balance;
    journal.record(move);
    return appendCarriedEntry(cai, date, balance);
}

MoveSettlement settlePendingMove(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp,
                                 const FileIdentity& book)
{
    const std::uint32_t caiAt = cai.recNo();
    const std::uint32_t bkpAt = bkp.recNo();
    const bool sameBook = move.book == book;
    MoveSettlement settled;
    if (move.kind != PendingMove::Kind::None) {
        if (!sameBook)
            settled = settleByContents(move, cai, bkp);
        else if (move.kind == PendingMove::Kind::Close)
            settled = settleClose(move, cai, bkp);
        else if (move.kind == PendingMove::Kind::Restore)
            settled = settleRestore(move, cai, bkp);
        else
            settleBookAppend(move.bookCount, cai, nullptr);
    }
    settled.tally = move.tally;
    if (settled.outcome != Outcome::EntryInUse) {
        if ((move.kind == PendingMove::Kind::Close || move.kind == PendingMove::Kind::Restore)
            && entryMoved(move, bkp))
            settled.tally.count(bkp.get("DATAMOV").date(), signedAmount(bkp));
        if (move.kind == PendingMove::Kind::Carried)
            settled.carriedWritten = carriedWritten(move, cai, sameBook ? move.bookCount : 0);
    }
    cai.goTo(caiAt);
    bkp.goTo(bkpAt);
    return settled;
}

} // namespace vz::data
