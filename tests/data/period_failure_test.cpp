// A period close or restore that meets a failing disk (failing_file_system.h)
// at each of its file calls in turn: the run ends with the table's error
// naming a file of the company (the dialog shows it), every entry stays in
// the book, the backup or both, and the next run with a sound disk finishes
// the work with nothing lost or doubled.
#include "period_helper.h"

#include "data/period_close.h"
#include "data/period_tables.h"
#include "data/period_restore.h"
#include "platform/io/file_handle.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "platform/table/table_error.h"
#include "support/case_name.h"
#include "support/disk_failures.h"

#include <algorithm>
#include <optional>

namespace vz::data::test {
namespace {

const std::vector<Row> kRows = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("20240301", "S", "500.00", "S2"),
};
const char* const kClosedUntil = "20240131";

struct PeriodCase {
    const char* name;
    bool restore; // the failing run restores a closed period; else it closes one
};

void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.name; }

class PeriodFailureTest : public PeriodTest, public ::testing::WithParamInterface<PeriodCase> {
protected:
    void SetUp() override
    {
        PeriodTest::SetUp();
        table::memvars::set("TCTDCRIA", table::Value::number(1));
    }

    void runStep(bool restore)
    {
        ASSERT_TRUE(openPeriodTables(folders));
        if (restore)
            restorePeriod(folders, *text::Date::fromDtos("20241231"), progress);
        else
            closePeriod(folders, *text::Date::fromDtos(kClosedUntil), progress);
        table::closeAll();
    }

    void prepare()
    {
        table::closeAll();
        std::filesystem::remove_all(companyFolder());
        makeBook(kRows);
        if (GetParam().restore)
            runStep(false);
    }

    RecordingProgress progress;
};

TEST_P(PeriodFailureTest, FailedRunIsReportedAndTheNextOneFinishesIt)
{
    const std::vector<std::string> all = namesOf(kRows);
    std::vector<Row> closed;
    for (const Row& row : kRows)
        if (GetParam().restore || row.at("DATAMOV") > kClosedUntil)
            closed.push_back(row);
    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        prepare();
        const long calls = vz::test::callsOf(fault, [&] { runStep(GetParam().restore); });
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            prepare();
            const std::optional<table::TableError> error = vz::test::errorOf(
                fault, nth, [&] { runStep(GetParam().restore); }, [] { table::closeAll(); });
            EXPECT_TRUE(error || vz::test::mayPassUnseen(fault)) << "the failure was not reported";
            if (error) {
                // A file of the company's or of the shared tables', named in the text.
                EXPECT_TRUE(error->file().string().starts_with(companyFolder().parent_path().string())) << error->what();
                EXPECT_NE(std::string(error->what()).find(error->file().filename().string()), std::string::npos);
            }

            // Each entry in the book, the backup or both (a blank record
            // may stand where an append failed).
            std::vector<std::string> found = everywhere();
            std::erase(found, "");
            found.erase(std::unique(found.begin(), found.end()), found.end());
            ASSERT_EQ(found, all);

            // The next run, on a sound disk, settles what this one left and
            // does the work.
            runStep(GetParam().restore);
            for (const auto& file : std::filesystem::directory_iterator(companyFolder()))
                EXPECT_FALSE(io::scratchOf(file.path().filename().string())) << file.path();
            EXPECT_EQ(everywhere(), all);
            EXPECT_EQ(namesOf(book()), namesOf(closed));
            EXPECT_EQ(balanceOf(book()), balanceOf(kRows));
            EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PeriodFailureTest,
                         ::testing::Values(PeriodCase{"Close", false}, PeriodCase{"Restore", true}),
                         vz::test::CaseName());

} // namespace
} // namespace vz::data::test
