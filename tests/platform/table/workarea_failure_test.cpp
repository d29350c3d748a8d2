// Writers that meet a failing disk (failing_file_system.h): each of a write
// path's file calls in turn fails with EIO, with ENOSPC, or moves part of its
// bytes only. The caller gets a TableError naming the file; every record
// committed before stays in the table; the index is sound or flagged (and
// sound again once the table is next opened); no scratch file is left or
// swapped in; a short read is an error, never values read past it. The
// error names the table or index the operator knows, never a scratch file,
// and says why the system refused the call.
#include "book_writes_helper.h"
#include "cash_book_helper.h"
#include "cdx_support_helper.h"

#include "platform/io/failing_file_system.h"
#include "platform/io/failure_reason.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace vz::table {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The calls of the fault's kinds a whole run of the path makes.
long callsOfAWholeRun(const BookWritePath& path, const fs::path& table, io::FileCalls calls)
{
    io::FailingFileSystem counting;
    const io::ScopedFileSystem scope(counting);
    counting.arm(calls, -1, {});
    path.write(table, [](std::uint32_t, const std::string&) {});
    closeAll();
    return counting.counted();
}

// The failure the path ended with; std::nullopt when it ended well.
struct Outcome {
    std::optional<TableError> error;
    bool otherException = false;
};

Outcome runFailing(const BookWritePath& path, const fs::path& table, const io::DiskFault& fault, long nth,
                   std::vector<CommittedRow>& committed, bool& failed)
{
    io::FailingFileSystem disk;
    const io::ScopedFileSystem scope(disk);
    disk.arm(fault.calls, nth, fault.fault);
    Outcome outcome;
    try {
        path.write(table, [&](std::uint32_t recno, const std::string& code) { committed.push_back({recno, code}); });
        closeAll();
    } catch (const TableError& error) {
        outcome.error = error;
    } catch (...) {
        outcome.otherException = true;
    }
    failed = disk.failed();
    disk.arm(0, -1, {}); // the disk is well again: the program goes on, closing what is open
    try {
        closeAll();
    } catch (const TableError& error) {
        if (!outcome.error)
            outcome.error = error;
    }
    return outcome;
}

// The reason an error carries for the fault: ENOSPC is a full disk; a short
// write ends with the disk full, any other short call with a failing disk.
void expectReasonOf(const io::DiskFault& fault, const TableError& error)
{
    const std::string what = error.what();
    if (fault.fault.error != 0)
        EXPECT_EQ(error.reason(), io::failureReason(fault.fault.error)) << what;
    else
        EXPECT_TRUE(error.reason() == io::failureReason(ENOSPC) || error.reason() == io::failureReason(EIO)) << what;
    EXPECT_NE(what.find(error.reason()), std::string::npos) << what;
}

TEST(WorkAreaFailure, EveryFailedFileCallIsATableErrorAndLosesNoCommittedRecord)
{
    vz::test::TempFolder folder;
    const BookRounds rounds(folder.path());
    const fs::path& round = rounds.folder();
    const fs::path table = rounds.table();
    const fs::path cdx = rounds.index();

    for (const BookWritePath& path : bookWritePaths()) {
        for (const io::DiskFault& fault : io::diskFaults()) {
            SCOPED_TRACE(std::string(path.name) + ": " + fault.name);
            rounds.start();
            const long calls = callsOfAWholeRun(path, table, fault.calls);
            ASSERT_GT(calls, 0);
            int flagged = 0, refused = 0;
            for (long nth = 0; nth < calls; ++nth) {
                SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
                rounds.start();
                std::vector<CommittedRow> committed;
                bool failed = false;
                const Outcome outcome = runFailing(path, table, fault, nth, committed, failed);
                ASSERT_TRUE(failed);
                EXPECT_FALSE(outcome.otherException);
                // A read the engine makes again when it comes short (a read-ahead)
                // may pass unseen, so long as nothing it left differs.
                const bool mayPassUnseen = fault.calls == io::kReadingCalls && fault.fault.shortCount;
                EXPECT_TRUE(outcome.error || mayPassUnseen) << "the failure was not reported";
                if (outcome.error) {
                    const fs::path named = outcome.error->file();
                    EXPECT_EQ(named.parent_path(), round) << outcome.error->what();
                    const std::string what = outcome.error->what();
                    EXPECT_NE(what.find(named.filename().string()), std::string::npos) << what;
                    EXPECT_EQ(named.stem(), "LIVCAIXA") << "names a scratch file: " << what;
                    EXPECT_EQ(what.find(".tmp"), std::string::npos) << what;
                    if (outcome.error->kind() == TableError::Kind::Io)
                        expectReasonOf(fault, *outcome.error);
                }

                ASSERT_TRUE(tableFree(table));
                EXPECT_TRUE(countAsTheFileHolds(table));
                EXPECT_TRUE(committedRowsPresent(table, committed));
                const bool wasFlagged = fs::exists(cdx) && indexFlagged(cdx);
                if (wasFlagged) {
                    ++flagged;
                } else if (fs::exists(cdx)) {
                    EXPECT_TRUE(indexMatchesTable(table, cdx));
                }
                // The next opening rebuilds a flagged index (a missing one is
                // rebuilt as the company opening does) and sweeps scratch files.
                try {
                    if (fs::exists(cdx))
                        use(table, {}, nth % 2 ? OpenMode::Shared : OpenMode::Exclusive)->goTop();
                    else
                        use(table, {}, OpenMode::Exclusive)->ordCreate({}, bookTags());
                } catch (const TableError& error) {
                    // A rebuild's new start written short leaves a flagged file
                    // that no longer names its tags: the opening refuses it,
                    // naming it, and the company opening rebuilds it as unsound.
                    EXPECT_TRUE(wasFlagged) << error.what();
                    EXPECT_EQ(error.kind(), TableError::Kind::Corrupt);
                    EXPECT_EQ(error.file(), cdx);
                    ++refused;
                    closeAll();
                    fs::remove(cdx);
                    use(table, {}, OpenMode::Exclusive)->ordCreate({}, bookTags());
                }
                closeAll();
                EXPECT_TRUE(indexMatchesTable(table, cdx));
                EXPECT_TRUE(committedRowsPresent(table, committed));
                EXPECT_FALSE(scratchLeft(round));
            }
            std::printf("failing disk: %-38s | %-60s | %3ld calls | %3d left the index flagged, %d of them"
                        " not rebuilt in place\n",
                        path.name, fault.name, calls, flagged, refused);
        }
    }
}

} // namespace
} // namespace vz::table
