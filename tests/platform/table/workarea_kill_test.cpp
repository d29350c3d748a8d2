// Writers stopped between two of their file changes (the write budget of
// write_budget.h), at points spread over each write path: every record they
// committed stays in the table, and the index is sound or flagged; a flagged
// one is sound again once the table is next opened, and a table opened while
// free has a header that counts the records its file holds.
#include "book_writes_helper.h"
#include "cash_book_helper.h"
#include "cdx_support_helper.h"
#include "dbf_test_helper.h"

#include "platform/io/write_budget.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "platform/table/workarea_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::table {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr long kMostStops = 60;         // stop points per path

// What the writer had finished: record `recno` holds `code` (recno 0: some
// live record does). The end of a full run sends the number of file changes.
struct Done {
    std::uint32_t recno = 0;
    char code[4] = {};
    long changes = -1;
};

class Reporter {
public:
    explicit Reporter(int fd) : fd_(fd) {}
    void committed(std::uint32_t recno, const std::string& text) const
    {
        Done done;
        done.recno = recno;
        text.copy(done.code, 3);
        send(done);
    }
    void finished(long changes) const
    {
        Done done;
        done.changes = changes;
        send(done);
    }

private:
    void send(const Done& done) const { (void)!::write(fd_, &done, sizeof done); }
    int fd_;
};

struct WritePath {
    const char* name;
    std::function<void(const fs::path& table, const Reporter& report)> write; // runs in the child
};

// The book's write paths, telling the parent what they committed.
std::vector<WritePath> killedPaths()
{
    std::vector<WritePath> paths;
    for (const BookWritePath& path : bookWritePaths())
        paths.push_back({path.name, [&path](const fs::path& table, const Reporter& report) {
                             path.write(table, [&](std::uint32_t recno, const std::string& code) {
                                 report.committed(recno, code);
                             });
                         }});
    return paths;
}

// Runs the path in a child with the given write budget (negative: none) and
// collects what it reported. True when the child was stopped by the budget.
bool runWriter(const WritePath& path, const fs::path& table, long budget, std::vector<Done>& reported)
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        const Reporter report(pipeFd[1]);
        const long before = io::writesDone();
        io::setWriteBudget(budget);
        try {
            path.write(table, report);
            closeAll();
        } catch (...) {
            ::_exit(2);
        }
        report.finished(io::writesDone() - before);
        ::_exit(0); // never back into the test runner
    }
    ::close(pipeFd[1]);
    Done done;
    while (::read(pipeFd[0], &done, sizeof done) == sizeof done)
        reported.push_back(done);
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The file changes a whole run of the path makes; not positive when the run
// was stopped or did not finish.
long changesOfAWholeRun(const WritePath& path, const fs::path& table)
{
    std::vector<Done> full;
    if (runWriter(path, table, -1, full) || full.empty())
        return 0;
    return full.back().changes;
}

// What the writer reported it committed.
std::vector<CommittedRow> committedOf(const std::vector<Done>& reported)
{
    std::vector<CommittedRow> rows;
    for (const Done& done : reported)
        if (done.changes < 0)
            rows.push_back({done.recno, std::string(done.code, 3)});
    return rows;
}

struct Figures {
    int stops = 0, sound = 0, flagged = 0, missing = 0, damaged = 0;
};

TEST(WorkAreaKill, StoppedWritersLeaveEveryCommittedRecordAndASoundOrFlaggedIndex)
{
    vz::test::TempFolder folder;
    const BookRounds rounds(folder.path());
    const fs::path& round = rounds.folder();
    const fs::path table = rounds.table();
    const fs::path cdx = rounds.index();

    for (const WritePath& path : killedPaths()) {
        SCOPED_TRACE(path.name);
        rounds.start();
        const long changes = changesOfAWholeRun(path, table);
        ASSERT_GT(changes, 0);
        ASSERT_TRUE(indexMatchesTable(table, cdx)); // a whole run leaves it sound
        Figures figures;
        const long stops = std::min(changes, kMostStops);
        for (long i = 0; i < stops; ++i) {
            const long budget = i * changes / stops;
            SCOPED_TRACE("stopped after " + std::to_string(budget) + " of " + std::to_string(changes) + " changes");
            rounds.start();
            std::vector<Done> reported;
            ASSERT_TRUE(runWriter(path, table, budget, reported));
            ++figures.stops;
            EXPECT_TRUE(committedRowsPresent(table, committedOf(reported)));
            if (!fs::exists(cdx)) {
                ++figures.missing; // the company opening rebuilds a missing index
            } else if (indexFlagged(cdx)) {
                ++figures.flagged;
            } else if (const auto sound = indexMatchesTable(table, cdx)) {
                ++figures.sound;
            } else {
                ++figures.damaged;
                ADD_FAILURE() << "damaged, not flagged: " << sound.message();
            }
            // The start-up's checks open the table exclusively while it is
            // free: its header then counts what the file holds.
            ASSERT_TRUE(tableFree(table));
            EXPECT_TRUE(countAsTheFileHolds(table));
            // The next open, shared or exclusive, rebuilds a flagged index in
            // place (a missing one is rebuilt as the company opening does) and
            // sweeps away what a stopped pack left.
            if (!fs::exists(cdx)) {
                use(table, {}, OpenMode::Exclusive)->ordCreate({}, bookTags());
            } else {
                WorkArea* a = use(table, {}, i % 2 ? OpenMode::Shared : OpenMode::Exclusive);
                ASSERT_NE(a, nullptr);
                a->goTop();
            }
            closeAll();
            EXPECT_TRUE(indexMatchesTable(table, cdx));
            EXPECT_TRUE(committedRowsPresent(table, committedOf(reported)));
            EXPECT_FALSE(scratchLeft(round));
        }
        EXPECT_EQ(figures.damaged, 0);
        std::printf("writer stopped: %-38s | %3d stops | %3d index sound | %3d flagged, rebuilt | %3d missing, rebuilt"
                    " | %d damaged, not flagged\n",
                    path.name, figures.stops, figures.sound, figures.flagged, figures.missing, figures.damaged);
    }
}

// Rows committed to the book another engine wrote (tests/fixtures), the
// writer stopped at each of its file changes: once the table is opened free,
// as the start-up's checks open it, its header counts every whole record, as
// that engine's check requires, and every committed row reads back.
TEST(WorkAreaKill, StoppedCommitToAnotherEnginesBookLeavesAHeaderItsCheckAccepts)
{
    vz::test::TempFolder folder;
    const fs::path fixture = folder.file("FIXTURE");
    fs::create_directory(fixture);
    vz::test::copyFixture("cdx-peer-1k", fixture);
    const fs::path round = folder.file("ROUND");
    fs::create_directory(round);
    const fs::path table = round / "LIVCAIXA.DBF";
    const std::uint32_t rowsBefore = vz::test::readDbfHeader(fixture / "LIVCAIXA.DBF").count;
    const WritePath commit{"exclusive appends to the other engine's book", [](const fs::path& path, const Reporter& report) {
        WorkArea* a = use(path, {}, OpenMode::Exclusive);
        std::vector<std::uint32_t> added;
        for (std::uint32_t n = 1; n <= 5; ++n) {
            a->append();
            fillRow(*a, rowCode('F', n), n);
            added.push_back(a->recNo());
        }
        a->commit();
        for (std::uint32_t n = 1; n <= 5; ++n)
            report.committed(added[n - 1], rowCode('F', n));
    }};
    const auto startRound = [&] {
        fs::remove_all(round);
        fs::copy(fixture, round);
    };
    startRound();
    const long changes = changesOfAWholeRun(commit, table);
    ASSERT_GT(changes, 0);
    for (long budget = 0; budget < changes; ++budget) {
        SCOPED_TRACE("stopped after " + std::to_string(budget) + " of " + std::to_string(changes) + " changes");
        startRound();
        std::vector<Done> reported;
        ASSERT_TRUE(runWriter(commit, table, budget, reported));
        ASSERT_TRUE(tableFree(table));
        EXPECT_TRUE(countAsTheFileHolds(table));
        const Rows rows = readRows(table);
        EXPECT_GE(rows.codeAt.size(), rowsBefore);
        for (const Done& done : reported) {
            const auto at = rows.codeAt.find(done.recno);
            ASSERT_NE(at, rows.codeAt.end()) << "committed record " << done.recno << " lost";
            EXPECT_EQ(at->second, std::string(done.code, 3));
        }
    }
}

} // namespace
} // namespace vz::table
