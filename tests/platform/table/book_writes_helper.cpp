/*
 * Helpers for the write-path tests over the cash book. bookWritePaths lists six writers, and the
 * writers that commit rows report each one through Committed once its commit has returned.
 * BookRounds keeps a book made once and copies it into a round folder before each run. readRows
 * reads every record's code and the multiset of live codes, and committedRowsPresent,
 * countAsTheFileHolds and scratchLeft check a table and its folder after a run.
 */
#include "book_writes_helper.h"

#include "cash_book_helper.h"
#include "dbf_test_helper.h"

#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "platform/table/workarea_record.h"

namespace vz::table::test {

namespace fs = std::filesystem;

const std::vector<BookWritePath>& bookWritePaths()
{
    // Built on the first call and shared by every later one.
    static const std::vector<BookWritePath> paths = {
        {"shared append",
         [](const fs::path& table, const Committed& committed) {
             WorkArea* a = use(table, {}, OpenMode::Shared);
             // The loop stops early if an append fails; each row is reported with its record
             // number only after its commit.
             for (std::uint32_t n = 1; n <= 6 && a->append(); ++n) {
                 fillRow(*a, rowCode('N', n), 40 + n);
                 a->commit();
                 committed(a->recNo(), rowCode('N', n));
             }
         }},
        {"shared locked rewrite",
         [](const fs::path& table, const Committed& committed) {
             WorkArea* a = use(table, {}, OpenMode::Shared);
             for (std::uint32_t r = 1; r <= kRewritten; ++r) {
                 a->goTo(r);
                 // A refused lock ends the path, and rows not yet reached keep their book codes.
                 if (!a->rlock())
                     return;
                 fillRow(*a, rowCode('R', r), 60 + r);
                 a->commit();
                 committed(r, rowCode('R', r));
                 a->unlock();
             }
         }},
        {"exclusive appends, commit every 10",
         [](const fs::path& table, const Committed& committed) {
             WorkArea* a = use(table, {}, OpenMode::Exclusive);
             std::vector<std::pair<std::uint32_t, std::string>> pending;
             for (std::uint32_t n = 1; n <= 25; ++n) {
                 a->append();
                 fillRow(*a, rowCode('X', n), 80 + n);
                 pending.emplace_back(a->recNo(), rowCode('X', n));
                 // Commits on every tenth append, and only then reports the pending rows, so rows
                 // 21..25 are never reported as committed.
                 if (n % 10 == 0) {
                     a->commit();
                     for (const auto& [recno, text] : pending)
                         committed(recno, text);
                     pending.clear();
                 }
             }
         }},
        {"pack with the index open",
         [](const fs::path& table, const Committed&) { use(table, {}, OpenMode::Exclusive)->pack(); }},
        {"tag build (shared, one tag replaced)",
         [](const fs::path& table, const Committed&) {
             // Rebuilds livcai3 with the key codihis+tipomov.
             use(table, {}, OpenMode::Shared)->ordCreate({}, "livcai3", "codihis+tipomov");
         }},
        {"full reindex of the four tags",
         [](const fs::path& table, const Committed&) {
             // The index file is removed first, so all four tags are built from scratch.
             fs::remove(bookIndex(table));
             use(table, {}, OpenMode::Exclusive)->ordCreate({}, bookTags());
         }},
    };
    return paths;
}

BookRounds::BookRounds(const fs::path& under) : book_(under / "BOOK"), round_(under / "ROUND")
{
    fs::create_directory(book_);
    makeBook(book_ / "LIVCAIXA.DBF");
    fs::create_directory(round_);
}

// Empties the round folder and then copies in every file from the book folder.
void BookRounds::start() const
{
    for (const auto& entry : fs::directory_iterator(round_))
        fs::remove(entry.path());
    for (const auto& entry : fs::directory_iterator(book_))
        fs::copy_file(entry.path(), round_ / entry.path().filename());
}

Rows readRows(const fs::path& table)
{
    const auto dbf = DbfFile::open(table, OpenMode::Shared);
    // The dereference takes for granted that CODICON exists.
    const int field = *dbf->fieldIndex("CODICON");
    Rows rows;
    std::string record;
    for (std::uint32_t r = 1; r <= dbf->recordCount(); ++r) {
        dbf->readRecord(r, record);
        const RecordView view(*dbf, record);
        // codeAt keys every record, deleted or not, by its number; live is a multiset, so a code
        // that is live twice counts twice.
        rows.codeAt[r] = view.value(field).bytes();
        if (!view.deleted())
            rows.live.insert(view.value(field).bytes());
    }
    return rows;
}

::testing::AssertionResult committedRowsPresent(const fs::path& table, const std::vector<CommittedRow>& committed)
{
    const Rows rows = readRows(table);
    for (const CommittedRow& row : committed) {
        const auto at = rows.codeAt.find(row.recno);
        // Record number 0 only asks that some live record holds the code; otherwise that exact
        // record must hold it, whether deleted or not.
        if (row.recno == 0 ? rows.live.count(row.code) == 0 : at == rows.codeAt.end() || at->second != row.code)
            return ::testing::AssertionFailure() << "committed " << row.code << " at record " << row.recno << " lost";
    }
    for (std::uint32_t n = 1; n <= kBookRows; ++n) {
        // Book row n may be live as its A code, or as its R code when the rewrite path reached it.
        // For n=3 after a rewrite, A03 is gone and R03 is live, giving 1. Every fifth row was
        // deleted in the book and is skipped.
        const std::size_t copies = rows.live.count(rowCode('A', n)) + (n <= kRewritten ? rows.live.count(rowCode('R', n)) : 0);
        if (n % 5 != 0 && copies != 1)
            return ::testing::AssertionFailure() << "book row " << rowCode('A', n) << " live " << copies << " times";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult countAsTheFileHolds(const fs::path& table)
{
    const vz::test::DbfHeaderBytes header = vz::test::readDbfHeader(table);
    // Integer division drops a trailing partial record: 257 bytes after the header at 50 per
    // record gives 5.
    const std::uint64_t whole = (header.fileSize - header.headerLength) / header.recordLength;
    if (header.count == whole)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "header count " << header.count << ", whole records " << whole;
}

bool scratchLeft(const fs::path& folder)
{
    // Only the folder itself is searched, not its subfolders.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

} // namespace vz::table::test
