#include "data/period_moves.h"

#include "data/period_tables.h"
#include "platform/table/engine.h"

namespace vz::data {

namespace {

void deleteCommitted(table::WorkArea& area)
{
    area.deleteRecord();
    area.commit();
}

// A close stopped between the journal and the deletion of the book's entry.
bool settleClose(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp)
{
    if (move.backupRecord > bkp.lastRec())
        return true; // the copy was never appended
    bkp.goTo(move.backupRecord);
    if (bkp.deleted())
        return true;
    cai.goTo(move.bookRecord);
    if (cai.eof() || cai.deleted())
        return true; // the move was finished
    if (!cai.rlock())
        return false;
    if (sameEntry(cai, bkp))
        deleteCommitted(cai);
    else
        deleteCommitted(bkp);
    cai.unlock();
    return true;
}

bool blank(const table::WorkArea& area)
{
    return area.get("DATAMOV").date().isEmpty() && area.get("TIPOMOV").bytes() == " "
           && area.get("VALORMO").decimal().isZero() && area.get("HISTOR1").bytes().find_first_not_of(' ')
                                                            == std::string::npos;
}

// An append to the book stopped before its fields were written left a blank
// record among those appended since the journal named it; a station's own
// append under way keeps its lock. With `copied` (a restore), the book's copy
// of that backup record, once found, ends its move.
void settleBookAppend(const PendingMove& move, table::WorkArea& cai, table::WorkArea* copied)
{
    const std::uint32_t last = cai.lastRec();
    for (std::uint32_t recno = move.bookCount + 1; recno <= last; ++recno) {
        cai.goTo(recno);
        if (cai.deleted())
            continue;
        if (copied && sameEntry(cai, *copied)) {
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
bool settleRestore(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp)
{
    bkp.goTo(move.backupRecord);
    settleBookAppend(move, cai, bkp.eof() || bkp.deleted() ? nullptr : &bkp);
    return true;
}

} // namespace

bool moveOutOfBook(table::WorkArea& cai, table::WorkArea& bkp, MoveJournal& journal, const FileIdentity& book)
{
    journal.record({PendingMove::Kind::Close, cai.recNo(), bkp.lastRec() + 1, 0, book});
    if (!bkp.append())
        return false;
    copyEntry(cai, bkp);
    bkp.commit();
    deleteCommitted(cai);
    return true;
}

bool moveBackToBook(table::WorkArea& bkp, table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book)
{
    journal.record({PendingMove::Kind::Restore, 0, bkp.recNo(), cai.lastRec(), book});
    if (!cai.append())
        return false;
    copyEntry(bkp, cai);
    cai.commit();
    deleteCommitted(bkp);
    return true;
}

bool appendCarried(table::WorkArea& cai, MoveJournal& journal, const FileIdentity& book, const text::Date& date,
                   const text::Decimal& balance)
{
    journal.record({PendingMove::Kind::Carried, 0, 0, cai.lastRec(), book});
    return appendCarriedEntry(cai, date, balance);
}

bool settlePendingMove(const PendingMove& move, table::WorkArea& cai, table::WorkArea& bkp,
                       const FileIdentity& book)
{
    if (move.kind == PendingMove::Kind::None)
        return true;
    // Record numbers of a book packed since mean other records. Only a move
    // can have left an entry in both tables; a carried-balance append leaves
    // at most a blank record.
    if (!(move.book == book))
        return move.kind == PendingMove::Kind::Carried;
    const std::uint32_t caiAt = cai.recNo();
    const std::uint32_t bkpAt = bkp.recNo();
    bool settled = true;
    if (move.kind == PendingMove::Kind::Close)
        settled = settleClose(move, cai, bkp);
    else if (move.kind == PendingMove::Kind::Restore)
        settled = settleRestore(move, cai, bkp);
    else
        settleBookAppend(move, cai, nullptr);
    cai.goTo(caiAt);
    bkp.goTo(bkpAt);
    return settled;
}

} // namespace vz::data
