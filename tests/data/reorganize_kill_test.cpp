// "Reorganizar" (the pack and the tag builds of the book) stopped between any
// two of its file changes: the company opening's check then finds the index
// missing or unsound and rebuilds it, every live entry is there once, and no
// scratch file of the stopped pack or tag build is left in the folder.
#include "kill_helper.h"
#include "reorganize_helper.h"

#include "data/indexa.h"
#include "platform/io/write_budget.h"
#include "platform/table/engine.h"

namespace vz::data::test {
namespace {

class ReorganizeKillTest : public ReorganizeTest {
protected:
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
        leftBehind += static_cast<int>(scratchLeft().size());

        // The company opening: the index judged, and rebuilt when it must be.
        if (companyIndexNeedsRebuild(folders)) {
            RecordingProgress progress;
            ASSERT_TRUE(REORGANIZ2(progress, folders));
        }
        table::setExclusive(false);
        table::closeAll();
        EXPECT_FALSE(companyIndexNeedsRebuild(folders));
        EXPECT_EQ(namesOf(book()), liveNames());
        EXPECT_EQ(scratchLeft(), std::vector<std::string>{});
    }
    EXPECT_GT(leftBehind, 0); // the stops did leave scratch files to sweep
}

} // namespace
} // namespace vz::data::test
