// "Reorganizar" (the pack and the tag builds of the book) meeting a failing
// disk (failing_file_system.h) at each of its file calls in turn: the run ends
// with the table's error naming a file of the company (the guard shows it),
// no live entry is lost, no scratch file is swapped in or left behind, and
// the next run on a sound disk leaves a sound index over the live entries.
#include "period_helper.h"

#include "data/indexa.h"
#include "platform/io/failing_file_system.h"
#include "platform/io/file_handle.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"

#include <optional>

namespace vz::data::test {
namespace {

class ReorganizeFailureTest : public PeriodTest {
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

    void reorganize()
    {
        RecordingProgress progress;
        ASSERT_TRUE(REORGANIZ2(progress, folders));
        table::setExclusive(false);
        table::closeAll();
    }

    std::vector<std::string> scratchLeft() const
    {
        std::vector<std::string> found;
        for (const auto& file : std::filesystem::directory_iterator(companyFolder()))
            if (io::scratchOf(file.path().filename().string()))
                found.push_back(file.path().filename().string());
        return found;
    }
};

TEST_F(ReorganizeFailureTest, FailedRunIsReportedAndTheNextOneFinishesIt)
{
    const std::vector<std::string> live = {"E1", "E2", "S2"};
    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        prepare();
        long calls = 0;
        {
            io::FailingFileSystem counting;
            const io::ScopedFileSystem scope(counting);
            counting.arm(fault.calls, -1, {});
            reorganize();
            calls = counting.counted();
        }
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            prepare();
            std::optional<table::TableError> error;
            {
                io::FailingFileSystem disk;
                const io::ScopedFileSystem scope(disk);
                disk.arm(fault.calls, nth, fault.fault);
                try {
                    RecordingProgress progress;
                    REORGANIZ2(progress, folders);
                } catch (const table::TableError& e) {
                    error = e;
                }
                EXPECT_TRUE(disk.failed());
                disk.arm(0, -1, {});
                table::setExclusive(false);
                table::closeAll();
            }
            const bool mayPassUnseen = fault.calls == io::kReadingCalls && fault.fault.shortCount;
            EXPECT_TRUE(error || mayPassUnseen) << "the failure was not reported";
            if (error) {
                EXPECT_TRUE(error->file().string().starts_with(companyFolder().string())) << error->what();
                EXPECT_NE(std::string(error->what()).find(error->file().filename().string()), std::string::npos);
            }
            EXPECT_EQ(scratchLeft(), std::vector<std::string>{});
            // The live entries, read in record order whatever the index holds.
            EXPECT_EQ(namesOf(book()), live);

            // The company opening judges the index; "Reorganizar" run again
            // on a sound disk does the work.
            if (companyIndexNeedsRebuild(folders))
                reorganize();
            reorganize();
            EXPECT_FALSE(companyIndexNeedsRebuild(folders));
            EXPECT_EQ(namesOf(book()), live);
            EXPECT_EQ(scratchLeft(), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace vz::data::test
