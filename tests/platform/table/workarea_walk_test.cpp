// Ordered walks in shared use while another process changes the index: a walk
// goes through a leaf without the index lock, so these check that every key
// present for the whole walk is shown once and in order, that a key moved
// away before the walk reached it is not shown where it was, and that a leaf
// split by another process is crossed without a key lost or repeated.
#include "cdx_support_helper.h"
#include "platform/table/engine.h"
#include "support/holding_child.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vz::table {
namespace {

constexpr int kRows = 3000;

// "B" and five digits: row i (1-based) holds 10 × i, so that other keys fit
// between any two rows.
std::string keyOfRow(int tenths)
{
    char text[16];
    std::snprintf(text, sizeof text, "B%05d", tenths);
    return text;
}

struct Shown {
    std::string key;
    std::uint32_t recno;
};

class SharedWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove(folder.file("CHAVES.CDX"));
        create(table, {{"CHAVE", 'C', 6, 0}, {"TEXTO", 'C', 40, 0}});
        WorkArea* a = use(table, "SETUP", OpenMode::Exclusive);
        for (int i = 1; i <= kRows; ++i) {
            ASSERT_TRUE(a->append());
            a->put("CHAVE", Value(keyOfRow(10 * i)));
        }
        a->ordCreate({}, "chave", "chave");
        closeAll();
    }
    void TearDown() override { closeAll(); }

    static Shown here(WorkArea* a) { return {a->get("CHAVE").bytes(), a->recNo()}; }

    // The step after the pause lands on record 3 and a go-to on record 4,
    // each as the other process rewrote it.
    static void expectRewriteAtPausedStepAndGoTo(WorkArea* a)
    {
        a->skip();
        EXPECT_EQ(a->recNo(), 3u);
        EXPECT_EQ(a->get("TEXTO").bytes().substr(0, 6), "NOVO 3");
        a->goTo(4);
        EXPECT_EQ(a->get("TEXTO").bytes().substr(0, 6), "NOVO 4");
    }

    // A walker in `order` steps from the top to record 2 (reading ahead);
    // then another process writes "NOVO n" into TEXTO of records 3 to 5, and
    // a pause follows. Null when a step fails.
    WorkArea* onRecordTwoAfterARewriteElsewhere(int order) const
    {
        WorkArea* a = use(table, "WALKER", OpenMode::Shared);
        a->ordSetFocus(order);
        a->goTop();
        a->skip();
        const auto path = table;
        const bool rewritten = vz::test::inChild([&] {
            WorkArea* w = use(path, "WRITER", OpenMode::Shared);
            for (std::uint32_t r = 3; r <= 5; ++r) {
                w->goTo(r);
                if (!w->rlock())
                    return false;
                w->put("TEXTO", Value("NOVO " + std::to_string(r)));
                w->commit();
            }
            closeAll();
            return true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return a->recNo() == 2 && rewritten ? a : nullptr;
    }

    // In walk order (key, then record number; reversed walking backwards).
    static ::testing::AssertionResult inOrder(const std::vector<Shown>& rows, int direction)
    {
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const Shown& a = direction > 0 ? rows[i - 1] : rows[i];
            const Shown& b = direction > 0 ? rows[i] : rows[i - 1];
            if (!(a.key < b.key || (a.key == b.key && a.recno < b.recno)))
                return ::testing::AssertionFailure()
                       << "row " << i << ": " << rows[i - 1].key << "/" << rows[i - 1].recno << " then " << rows[i].key
                       << "/" << rows[i].recno;
        }
        return ::testing::AssertionSuccess();
    }

    vz::test::TempFolder folder;
    std::filesystem::path table = folder.file("CHAVES.DBF");
};

// The writer moves every third row to an "A" key (its "B" key leaves the
// index, in every leaf) and appends rows whose keys fall between others,
// over and over, while the walks run.
int changeKeysUntilStopped(const std::filesystem::path& table, int stop)
{
    try {
        WorkArea* a = use(table, "WRITER", OpenMode::Shared);
        a->ordSetFocus(0);
        std::mt19937 rng(5);
        std::vector<int> victims;
        for (int i = 3; i <= kRows; i += 3)
            victims.push_back(i);
        std::shuffle(victims.begin(), victims.end(), rng);
        std::size_t next = 0;
        char stopped = 0;
        // Until the test writes to the pipe or its end closes.
        for (int round = 0; read(stop, &stopped, 1) < 0; ++round) {
            if (next < victims.size()) {
                a->goTo(static_cast<std::uint32_t>(victims[next]));
                if (!a->rlock())
                    return 2;
                char moved[16];
                std::snprintf(moved, sizeof moved, "A%05d", victims[next]);
                a->put("CHAVE", Value(std::string(moved)));
                a->commit();
                ++next;
            }
            if (round % 2 == 0) {
                if (!a->append())
                    return 3;
                a->put("CHAVE", Value(keyOfRow(10 * (1 + static_cast<int>(rng() % kRows)) + 5)));
                a->commit();
            }
            a->unlock();
        }
        closeAll();
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

TEST_F(SharedWalk, AWriterMovingAndAddingKeysDuringTheWalkNeverShowsAKeyTwiceOrOutOfPlace)
{
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        close(stop[1]);
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        _exit(changeKeysUntilStopped(table, stop[0]));
    }
    close(stop[0]);

    WorkArea* a = use(table, "WALKER", OpenMode::Shared);
    a->ordSetFocus("chave");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int walks = 0;
    std::size_t movedAway = 0;
    while (std::chrono::steady_clock::now() < deadline || walks < 3) {
        std::vector<Shown> rows;
        for (a->goTop(); !a->eof(); a->skip()) {
            rows.push_back(here(a));
            if (rows.size() % 40 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        ++walks;
        // A row shown at its old place with its new "A" key would break the order.
        ASSERT_TRUE(inOrder(rows, 1)) << "walk " << walks;
        std::map<std::uint32_t, int> times;
        for (const auto& r : rows)
            ++times[r.recno];
        for (int i = 1; i <= kRows; ++i) {
            const int count = times[static_cast<std::uint32_t>(i)];
            if (i % 3 != 0)
                ASSERT_EQ(count, 1) << "row " << i << ", walk " << walks;
            else
                ASSERT_LE(count, 1) << "row " << i << ", walk " << walks;
        }
        movedAway = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const Shown& r) { return r.key[0] == 'A'; }));
    }
    ASSERT_EQ(write(stop[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(stop[1]);
    EXPECT_GT(movedAway, 0u); // the writer did its work while the walks ran
    closeAll();
    EXPECT_TRUE(test::indexMatchesTable(table, folder.file("CHAVES.CDX")));
}

// Another process splits the leaf the walk is in (keys added just ahead of
// it) and adds keys far ahead; the walk goes on from where it was.
TEST_F(SharedWalk, AWalkCrossesALeafSplitByAnotherProcess)
{
    struct Case {
        const char* start; // "top", "seek" or "bottom"
        int direction;
    };
    const Case cases[] = {{"top", 1}, {"seek", 1}, {"bottom", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        if (&c != cases)
            SetUp();
        WorkArea* a = use(table, "WALKER", OpenMode::Shared);
        a->ordSetFocus("chave");
        std::vector<Shown> rows;
        const std::string start(c.start);
        if (start == "top")
            a->goTop();
        else if (start == "bottom")
            a->goBottom();
        else
            ASSERT_TRUE(a->seek(Value(keyOfRow(10 * 1200))));
        for (int i = 0; i < 30; ++i, a->skip(c.direction))
            rows.push_back(here(a));
        const int at = static_cast<int>(a->recNo());
        // Ahead of the walk: 200 keys right after the current row (its leaf
        // splits) and 20 far ahead, which the walk must show.
        const int farRow = c.direction > 0 ? at + 1500 : at - 1500;
        const auto path = table;
        ASSERT_TRUE(vz::test::inChild([&] {
            WorkArea* w = use(path, "SPLITTER", OpenMode::Shared);
            for (int k = 0; k < 220; ++k) {
                const int row = k < 200 ? at + c.direction * (1 + k / 9) : farRow + k - 200;
                if (!w->append())
                    return false;
                w->put("CHAVE", Value(keyOfRow(10 * row + 1 + k % 9)));
                w->commit();
            }
            closeAll();
            return true;
        }));
        for (; !a->eof() && !a->bof(); a->skip(c.direction))
            rows.push_back(here(a));
        ASSERT_TRUE(inOrder(rows, c.direction));
        std::map<std::uint32_t, int> times;
        for (const auto& r : rows)
            ++times[r.recno];
        for (int i = start == "seek" ? 1200 : 1; i <= kRows; ++i)
            ASSERT_EQ(times[static_cast<std::uint32_t>(i)], 1) << "row " << i;
        for (std::uint32_t added = kRows + 201; added <= kRows + 220; ++added)
            EXPECT_EQ(times[added], 1) << "far key of record " << added;
        closeAll();
        EXPECT_TRUE(test::indexMatchesTable(table, folder.file("CHAVES.CDX")));
    }
}

// A walk reads the records of a leaf that lie close together in the table in
// one read; those serve its next steps only for a moment.
// A record another process rewrote since shows at once to a go-to or a seek,
// and to a step taken after a pause.
TEST_F(SharedWalk, ARecordRewrittenByAnotherProcessShowsAtTheNextGoToSeekOrPausedStep)
{
    WorkArea* a = onRecordTwoAfterARewriteElsewhere(1);
    ASSERT_TRUE(a);
    expectRewriteAtPausedStepAndGoTo(a);
    const auto text = [&] { return a->get("TEXTO").bytes().substr(0, 6); };
    ASSERT_TRUE(a->seek(Value(keyOfRow(50))));
    EXPECT_EQ(a->recNo(), 5u);
    EXPECT_EQ(text(), "NOVO 5");
    a->skip();
    EXPECT_EQ(a->recNo(), 6u);
    EXPECT_EQ(text(), std::string(6, ' '));
}

// In record order too, records read ahead serve the following skips only for
// a moment: another process's rewrite shows to a skip after a pause and at
// once to a go-to.
TEST_F(SharedWalk, ARecordRewrittenByAnotherProcessShowsToARecordOrderSkipAfterAPause)
{
    WorkArea* a = onRecordTwoAfterARewriteElsewhere(0);
    ASSERT_TRUE(a);
    expectRewriteAtPausedStepAndGoTo(a);
    a->skip();
    EXPECT_EQ(a->recNo(), 5u);
    EXPECT_EQ(a->get("TEXTO").bytes().substr(0, 6), "NOVO 5");
}

} // namespace
} // namespace vz::table
