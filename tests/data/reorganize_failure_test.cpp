// "Reorganizar" (the pack and the tag builds of the book) meeting a failing
// disk (failing_file_system.h) at each of its file calls in turn: the run ends
// with the table's error naming a file of the company (the guard shows it),
// no live entry is lost, no scratch file is swapped in or left behind, and
// the next run on a sound disk leaves a sound index over the live entries.
#include "reorganize_helper.h"

#include "data/indexa.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/disk_failures.h"

#include <optional>

namespace vz::data::test {
namespace {

class ReorganizeFailureTest : public ReorganizeTest {
protected:
    void reorganize()
    {
        RecordingProgress progress;
        ASSERT_TRUE(REORGANIZ2(progress, folders));
        table::setExclusive(false);
        table::closeAll();
    }
};

TEST_F(ReorganizeFailureTest, FailedRunIsReportedAndTheNextOneFinishesIt)
{
    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        prepare();
        const long calls = vz::test::callsOf(fault, [&] { reorganize(); });
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            prepare();
            const std::optional<table::TableError> error = vz::test::errorOf(
                fault, nth,
                [&] {
                    RecordingProgress progress;
                    REORGANIZ2(progress, folders);
                },
                [] {
                    table::setExclusive(false);
                    table::closeAll();
                });
            EXPECT_TRUE(error || vz::test::mayPassUnseen(fault)) << "the failure was not reported";
            if (error) {
                EXPECT_TRUE(error->file().string().starts_with(companyFolder().string())) << error->what();
                EXPECT_NE(std::string(error->what()).find(error->file().filename().string()), std::string::npos);
            }
            EXPECT_EQ(scratchLeft(), std::vector<std::string>{});
            // The live entries, read in record order whatever the index holds.
            EXPECT_EQ(namesOf(book()), liveNames());

            // The company opening judges the index; "Reorganizar" run again
            // on a sound disk does the work.
            if (companyIndexNeedsRebuild(folders))
                reorganize();
            reorganize();
            EXPECT_FALSE(companyIndexNeedsRebuild(folders));
            EXPECT_EQ(namesOf(book()), liveNames());
            EXPECT_EQ(scratchLeft(), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace vz::data::test
