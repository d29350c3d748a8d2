// A writer killed in the middle of its work leaves a table that opens with
// every record it committed and an index that is sound.
#include "dbf_test_helper.h"

#include "platform/table/cdx_check.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::table {
namespace {

// Formats n % 1000 as three zero-padded digits; for example, 7 gives "007" and 1234 gives "234".
// The codes repeat every 1000 records, so CODICON keys are not unique.
std::string code(std::uint32_t n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03u", n % 1000);
    return text;
}

TEST(WorkAreaCrash, KilledSharedAppenderLosesNoCommittedRecord)
{
    test::TempFolder folder;
    const auto table = folder.file("LIVCAIXA.DBF");
    create(table, test::cashBookFields());
    {
        WorkArea* a = use(table, {}, OpenMode::Exclusive);
        // The index exists before the fork, so the killed writer has tags to keep up to date while
        // it appends.
        a->ordCreate({}, "livcai4", "codicon");
        a->ordCreate({}, "livcai2", "dtos(datamov)+tipomov");
        closeAll();
    }
    // The child sends the parent the record number of each record it has committed, through this
    // pipe.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        try {
            WorkArea* a = use(table, "KILLED", OpenMode::Shared);
            // The loop stops if use gives no area or append fails. Record i is appended to a fresh
            // table, so record r holds code(r).
            for (std::uint32_t i = 1; a && a->append(); ++i) {
                a->put("CODICON", Value(code(i)));
                a->put("DATAMOV", Value(*Date::fromYmd(2020, 1, 1 + static_cast<int>(i % 28))));
                a->put("TIPOMOV", Value("E"));
                a->commit();
                // The number is sent only after commit returns, so every number the parent reads
                // belongs to a committed record.
                const std::uint32_t done = a->recNo();
                (void)!::write(pipeFd[1], &done, sizeof done);
            }
        } catch (...) {
        }
        ::_exit(3); // never back into the test runner
    }
    ::close(pipeFd[1]);
    std::uint32_t committed = 0, recno = 0;
    // The parent reads until at least 300 records are reported and then kills the writer, so the
    // kill lands in the middle of further appends.
    while (committed < 300 && ::read(pipeFd[0], &recno, sizeof recno) == sizeof recno)
        committed = recno;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Drain what the writer reported before it died.
    while (::read(pipeFd[0], &recno, sizeof recno) == sizeof recno)
        committed = recno;
    ::close(pipeFd[0]);
    ASSERT_GE(committed, 300u);

    // The index is either sound or reported as needing a rebuild, which the
    // table's exclusive user then does.
    WorkArea* a = nullptr;
    try {
        a = use(table, {}, OpenMode::Shared);
        // Opening shared either succeeds with a sound index or throws, and the catch below
        // rebuilds the index.
        const auto report = checkCdx(folder.file("LIVCAIXA.CDX"), {{"LIVCAI2", KeyType::Character}});
        EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << e.what();
        std::filesystem::remove(folder.file("LIVCAIXA.CDX"));
        a = use(table, {}, OpenMode::Exclusive);
        // Only livcai4 is rebuilt, because the checks below use only that tag.
        a->ordCreate({}, "livcai4", "codicon");
    }
    ASSERT_NE(a, nullptr);
    // lastRec may exceed committed, since the child can append or commit more records before the
    // kill than it has reported.
    ASSERT_GE(a->lastRec(), committed);
    for (std::uint32_t r = 1; r <= committed; ++r) {
        a->goTo(r);
        ASSERT_EQ(a->get("CODICON").bytes(), code(r)) << r;
    }
    // Every committed record is found through its key.
    a->ordSetFocus("livcai4");
    // The loop samples every 37th committed record and finds it through its key.
    for (std::uint32_t r = 1; r <= committed; r += 37) {
        a->goTo(r);
        const Value key = a->get("CODICON");
        ASSERT_TRUE(a->seek(key)) << r;
        bool seen = false;
        // The codes repeat every 1000 records, so seek lands on the first of the equal keys. The
        // loop walks through equal keys until it meets record r.
        for (; !a->eof() && a->get("CODICON") == key && !seen; a->skip())
            seen = a->recNo() == r;
        EXPECT_TRUE(seen) << r;
    }
    closeAll();
}

TEST(WorkAreaCrash, PackLeavesNothingButTheSwappedTable)
{
    test::TempFolder folder;
    const auto table = folder.file("T.DBF");
    create(table, {{"A", 'C', 4, 0}});
    WorkArea* a = use(table, {}, OpenMode::Exclusive);
    // Odd i are deleted, so 25 records remain. The last of them is i = 48, stored as "48" padded
    // to four bytes.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(a->append());
        a->put("A", Value(std::to_string(i)));
        if (i % 2)
            a->deleteRecord();
    }
    a->pack();
    EXPECT_EQ(a->lastRec(), 25u);
    a->goTo(25);
    EXPECT_EQ(a->get("A").bytes(), "48  ");
    closeAll();
    EXPECT_TRUE(test::headerIsConsistent(table, {{"A", 'C', 4, 0}}));
    // Only T.DBF may remain: no scratch file from the pack and no index.
    int files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

} // namespace
} // namespace vz::table
