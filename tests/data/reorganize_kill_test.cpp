// "Reorganizar" (the pack and the tag builds of the book) stopped between any
// two of its file changes: the company opening's check then finds the index
// missing or unsound and rebuilds it, every live entry is there once, and no
// scratch file of the stopped pack or tag build is left in the folder.
#include "kill_helper.h"
#include "period_helper.h"

#include "data/indexa.h"
#include "platform/io/file_handle.h"
#include "platform/io/write_budget.h"
#include "platform/table/engine.h"

namespace vz::data::test {
namespace {

std::vector<std::string> scratchIn(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (io::scratchOf(entry.path().filename().string()))
            found.push_back(entry.path().filename().string());
    return found;
}

class ReorganizeKillTest : public PeriodTest {
protected:
    // The book with a deleted entry for the pack to remove.
    void prepare()
    {
        table::closeAll();
        std::filesystem::remove_all(companyFolder());
        makeBook({entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
                  entry("20240120", "E", "7.25", "E2"), entry("20240301", "S", "500.00", "S2")});
        table::WorkArea* area = table::use(bookFile(), "B", table::OpenMode::Exclusive);
        area->goTo(2);
        area->deleteRecord();
        table::closeAll();
    }

    // REORGANIZ2 in a child that dies before its (budget + 1)-th file change;
    // the changes it made when it ran to its end, -1 when it died.
    long runInChild(long budget)
    {
        return inChild(budget, [&] {
            const long before = io::writesDone();
            RecordingProgress progress;
            REORGANIZ2(progress, folders);
            table::closeAll();
            return io::writesDone() - before;
        });
    }
};

TEST_F(ReorganizeKillTest, TheNextOpeningRebuildsAndLeavesNoScratchFile)
{
    prepare();
    const long total = runInChild(-1);
    ASSERT_GT(total, 3);
    int leftBehind = 0;
    for (long budget = 0; budget < total; ++budget) {
        SCOPED_TRACE("stopped after " + std::to_string(budget) + " of " + std::to_string(total) + " changes");
        prepare();
        ASSERT_EQ(runInChild(budget), -1);
        leftBehind += static_cast<int>(scratchIn(companyFolder()).size());

        // The company opening: the index judged, and rebuilt when it must be.
        if (companyIndexNeedsRebuild(folders)) {
            RecordingProgress progress;
            ASSERT_TRUE(REORGANIZ2(progress, folders));
        }
        table::setExclusive(false);
        table::closeAll();
        EXPECT_FALSE(companyIndexNeedsRebuild(folders));
        EXPECT_EQ(namesOf(book()), (std::vector<std::string>{"E1", "E2", "S2"}));
        EXPECT_EQ(scratchIn(companyFolder()), std::vector<std::string>{});
    }
    EXPECT_GT(leftBehind, 0); // the stops did leave scratch files to sweep
}

} // namespace
} // namespace vz::data::test
