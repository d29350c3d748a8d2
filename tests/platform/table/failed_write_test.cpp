// A write that fails is given up: the caller was told it failed, so neither
// a later move nor the close after the error may make it. An include leaves
// the book with the entry (no error) or without it (an error), never with a
// blank record; an alter leaves the old record or the new one. And the error
// names the table the operator knows and why the system refused it.
#include "book_writes_helper.h"
#include "cash_book_helper.h"
#include "cdx_support_helper.h"

#include "platform/io/failing_file_system.h"
#include "platform/io/failure_reason.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/disk_failures.h"
#include "support/read_only_disk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

namespace vz::table {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string kBlankCode(3, ' ');

// One entry written to the shared book as the features write: an include
// (append, fields, commit) or an alter of record 1 (lock, fields, commit).
struct EntryWrite {
    const char* name;
    std::string code;                 // the entry's code once written
    std::optional<std::string> was;   // the record's code before (an alter)
    std::function<void(WorkArea&)> write;
};

const std::vector<EntryWrite>& entryWrites()
{
    static const std::vector<EntryWrite> writes = {
        {"include", rowCode('N', 1), std::nullopt,
         [](WorkArea& a) {
             ASSERT_TRUE(a.append());
             fillRow(a, rowCode('N', 1), 41);
             a.commit();
         }},
        {"alter", rowCode('R', 1), rowCode('A', 1),
         [](WorkArea& a) {
             a.goTo(1);
             ASSERT_TRUE(a.rlock());
             fillRow(a, rowCode('R', 1), 61);
             a.commit();
         }},
    };
    return writes;
}

// The entry's write and then the close, as the program makes them.
void writeAndClose(const EntryWrite& entry, const fs::path& table)
{
    entry.write(*use(table, {}, OpenMode::Shared));
    closeAll();
}

TEST(FailedWrite, AnIncludeOrAlterThatFailedIsGivenUpAndTheCloseDoesNotMakeIt)
{
    vz::test::TempFolder folder;
    const BookRounds rounds(folder.path());
    const fs::path table = rounds.table();
    for (const EntryWrite& entry : entryWrites()) {
        for (const io::DiskFault& fault : io::diskFaults()) {
            SCOPED_TRACE(std::string(entry.name) + ": " + fault.name);
            rounds.start();
            const long calls = vz::test::callsOf(fault, [&] { writeAndClose(entry, table); });
            ASSERT_GT(calls, 0);
            for (long nth = 0; nth < calls; ++nth) {
                SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
                rounds.start();
                const std::optional<io::FileError> error =
                    vz::test::errorOf(fault, nth, [&] { writeAndClose(entry, table); }, [] { closeAll(); });
                EXPECT_TRUE(error || vz::test::mayPassUnseen(fault)) << "the failure was not reported";

                const Rows rows = readRows(table);
                EXPECT_EQ(rows.live.count(entry.code), error ? 0u : 1u)
                    << (error ? "written after the error: " + std::string(error->what()) : "not written");
                if (entry.was) {
                    EXPECT_EQ(rows.live.count(*entry.was), error ? 1u : 0u) << "the record before the change";
                }
                EXPECT_EQ(rows.live.count(kBlankCode), 0u) << "a blank record is left in the book";
                EXPECT_TRUE(countAsTheFileHolds(table));
                EXPECT_TRUE(committedRowsPresent(table, {}));
                // A flagged index is rebuilt at the next opening; either way
                // it holds the table's keys.
                use(table, {}, OpenMode::Shared)->goTop();
                closeAll();
                EXPECT_TRUE(indexMatchesTable(table, rounds.index()));
            }
        }
    }
}

// What a failed write of the book may name: the table or its index.
bool namesTheBook(const fs::path& file)
{
    return file.filename() == "LIVCAIXA.DBF" || file.filename() == "LIVCAIXA.CDX";
}

TEST(FailedWrite, EveryWriterOnAReadOnlyDiskNamesTheFileAndWhy)
{
    struct Refusal {
        int error;
        const char* reason;
    };
    const Refusal refusals[] = {{EROFS, "o disco é somente leitura"}, {EACCES, "sem permissão de gravação"}};
    const std::pair<const char*, std::function<void(const fs::path&)>> writers[] = {
        {"include", [](const fs::path& t) { use(t, {}, OpenMode::Shared)->append(); }},
        {"alter", [](const fs::path& t) { use(t, {}, OpenMode::Shared)->rlock(); }},
        {"file lock", [](const fs::path& t) { use(t, {}, OpenMode::Shared)->flock(); }},
        {"exclusive write", [](const fs::path& t) { use(t, {}, OpenMode::Exclusive)->deleteRecord(); }},
        {"tag build", [](const fs::path& t) { use(t, {}, OpenMode::Shared)->ordCreate({}, "livcai3", "codihis"); }},
        {"pack", [](const fs::path& t) { use(t, {}, OpenMode::Exclusive)->pack(); }},
    };
    vz::test::TempFolder folder;
    const BookRounds rounds(folder.path());
    rounds.start();
    const Rows before = readRows(rounds.table());
    for (const Refusal& refusal : refusals) {
        for (const auto& [name, write] : writers) {
            SCOPED_TRACE(std::string(name) + ", errno " + std::to_string(refusal.error));
            std::optional<TableError> error;
            {
                vz::test::ReadOnlyDisk disk(refusal.error);
                const io::ScopedFileSystem scope(disk);
                try {
                    write(rounds.table());
                    closeAll();
                } catch (const TableError& e) {
                    error = e;
                }
                closeAll();
            }
            ASSERT_TRUE(error) << "written on a read-only disk";
            EXPECT_EQ(error->kind(), TableError::Kind::Io) << error->what();
            EXPECT_TRUE(namesTheBook(error->file())) << error->file();
            EXPECT_EQ(error->file().parent_path(), rounds.folder());
            EXPECT_EQ(error->reason(), refusal.reason);
            EXPECT_NE(std::string(error->what()).find(refusal.reason), std::string::npos) << error->what();
            EXPECT_EQ(readRows(rounds.table()).codeAt, before.codeAt);
        }
    }
}

} // namespace
} // namespace vz::table
