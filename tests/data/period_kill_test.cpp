// A close or restore whose process dies between any two of its file changes
// (the write budget of file_handle.h) leaves every entry in the book, in the
// backup or in both; the next run finishes the interrupted move, so each
// entry is then in exactly one of them and the book's balance is true.
#include "kill_helper.h"
#include "period_helper.h"

#include "data/geraper.h"
#include "data/period_tables.h"
#include "data/restper.h"
#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "platform/table/file_handle.h"

#include <functional>

namespace vz::data::test {
namespace {

const std::vector<Row> kBook = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("20240120", "E", "7.25", "E2"), // the same twice
    entry("20240301", "S", "500.00", "S2"),
};

enum class Step { Close, Restore };

struct KillCase {
    const char* name;
    Step killed;                 // the run stopped
    Step next;                   // the run after it
    std::vector<std::string> end; // names in the book at the end (the rest in the backup)
};

class PeriodKillTest : public PeriodTest, public ::testing::WithParamInterface<KillCase> {
protected:
    void run(Step kind)
    {
        ASSERT_TRUE(openPeriodTables(folders));
        if (kind == Step::Close)
            ASSERT_TRUE(closePeriod(folders, *text::Date::fromDtos("20240131")));
        else
            ASSERT_TRUE(restorePeriod(folders, *text::Date::fromDtos("20241231")));
        table::closeAll();
    }

    // The book as the killed run finds it: a restore undoes a close.
    void prepare(Step killed)
    {
        table::closeAll();
        std::filesystem::remove_all(companyFolder());
        makeBook(kBook);
        if (killed == Step::Restore)
            run(Step::Close);
    }

    // Runs `kind` in a child that dies before its (budget + 1)-th file change
    // (never, for a negative budget). Returns the changes it made when it ran
    // to its end, -1 when it died.
    long runInChild(Step kind, long budget)
    {
        return changesInChild(
            [&] {
                openPeriodTables(folders);
                if (kind == Step::Close)
                    closePeriod(folders, *text::Date::fromDtos("20240131"));
                else
                    restorePeriod(folders, *text::Date::fromDtos("20241231"));
            },
            budget);
    }

    std::vector<std::string> everywhere() const
    {
        std::vector<std::string> names = namesOf(book());
        const std::vector<std::string> kept = namesOf(backup());
        names.insert(names.end(), kept.begin(), kept.end());
        std::sort(names.begin(), names.end());
        return names;
    }

    gui::BoxScript boxes;
};

TEST_P(PeriodKillTest, KilledRunLosesNothingAndTheNextOneFinishesIt)
{
    const KillCase& c = GetParam();
    prepare(c.killed);
    const long total = runInChild(c.killed, -1);
    ASSERT_GT(total, 5);

    const std::vector<std::string> all = namesOf(kBook);
    for (long budget = 0; budget < total; ++budget) {
        SCOPED_TRACE("stopped after " + std::to_string(budget) + " of " + std::to_string(total) + " changes");
        prepare(c.killed);
        ASSERT_EQ(runInChild(c.killed, budget), -1);

        // Each entry somewhere: in the book, the backup or both. A blank
        // record may stand where an append was cut short.
        std::vector<std::string> found = everywhere();
        std::erase(found, "");
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<std::string> distinct = all;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        ASSERT_EQ(found, distinct);

        run(c.next);
        for (const auto& file : std::filesystem::directory_iterator(companyFolder()))
            EXPECT_FALSE(table::scratchOf(file.path().filename().string())) << file.path(); // swept by the next run
        EXPECT_EQ(everywhere(), all);
        EXPECT_EQ(namesOf(book()), c.end);
        EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
        EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
        EXPECT_TRUE(boxes.shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, PeriodKillTest,
    ::testing::Values(KillCase{"CloseThenClose", Step::Close, Step::Close, {"S2"}},
                      KillCase{"CloseThenRestore", Step::Close, Step::Restore, {"E1", "E2", "E2", "S1", "S2"}},
                      KillCase{"RestoreThenRestore", Step::Restore, Step::Restore, {"E1", "E2", "E2", "S1", "S2"}},
                      KillCase{"RestoreThenClose", Step::Restore, Step::Close, {"S2"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vz::data::test
