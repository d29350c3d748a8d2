// A period close or restore stopped by a write error leaves the book half
// moved. Before the operator sees the book again the stopped run is settled
// and the operator told how far it came: the book's total is the sound one,
// each entry is in the book or the backup once. On a disk that stays full the
// settlement cannot write either: the operator is told and the program ends,
// and the next start settles the run.
#include "period_helper.h"

#include "data/period_run.h"
#include "data/period_tables.h"
#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "support/case_name.h"
#include "support/disk_failures.h"
#include "support/full_disk.h"
#include "upkeep/period_screens.h"
#include "upkeep/program_end.h"

#include <optional>

namespace vz::upkeep::test {

using namespace vz::data;
using namespace vz::data::test;
namespace {

const std::vector<Row> kRows = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("20240301", "S", "500.00", "S2"),
};

struct ErrorCase {
    const char* name;
    bool restore; // the run that meets the error restores a closed period; else it closes one
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class PeriodWriteErrorTest : public PeriodTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override
    {
        PeriodTest::SetUp();
        table::memvars::set("TCTDCRIA", table::Value::number(1));
        previousEnd_ = setProgramEnd([this] { ended = true; });
    }
    void TearDown() override
    {
        setProgramEnd(previousEnd_);
        PeriodTest::TearDown();
    }

    void prepare()
    {
        table::closeAll();
        std::filesystem::remove_all(companyFolder());
        makeBook(kRows);
        if (GetParam().restore) {
            ASSERT_TRUE(openPeriodTables(folders));
            ASSERT_TRUE(closeInMeter(folders, *text::Date::fromDtos("20240131")));
            table::closeAll();
        }
        before = backup();
        boxes.clearShown();
        ended = false;
    }

    // The run as its feature makes it after Ok; the tables closed after it
    // (by the guard that shows the error, in the program).
    void runStep()
    {
        ASSERT_TRUE(openPeriodTables(folders));
        if (GetParam().restore)
            restoreInMeter(folders, *text::Date::fromDtos("20241231"));
        else
            closeInMeter(folders, *text::Date::fromDtos("20240131"));
        table::closeAll();
    }

    // The boxes other than progress boxes.
    std::vector<gui::ShownBox> messages() const
    {
        std::vector<gui::ShownBox> found;
        for (const gui::ShownBox& box : boxes.shown())
            if (box.kind != gui::BoxKind::Meter)
                found.push_back(box);
        return found;
    }

    bool journalLeft() const { return std::filesystem::exists(companyFolder() / "bkpcaixa.mov"); }

    // Each entry once in the book or the backup, and the book's total the sound one.
    void expectSettled() const
    {
        EXPECT_FALSE(journalLeft());
        EXPECT_EQ(everywhere(), namesOf(kRows));
        EXPECT_EQ(balanceOf(book()).toString(), balanceOf(kRows).toString());
    }

    // The operator read how far the stopped run came, once; untold, the run
    // had moved nothing or had done all its moves before the error.
    void expectToldWhenHalfDone() const
    {
        const QString stopped = GetParam().restore ? kRestoreStopped.arg(QStringLiteral("31/12/2024"))
                                                   : kCloseStopped.arg(QStringLiteral("31/01/2024"));
        long told = 0;
        for (const gui::ShownBox& box : messages())
            told += box.text.startsWith(stopped) ? 1 : 0;
        EXPECT_LE(told, 1);
        const bool allMoved = GetParam().restore ? backup().empty()
                                                 : namesOf(backup()) == std::vector<std::string>{"E1", "E2", "S1"}
                                                       && carriedOf(book()).size() == 1;
        if (told == 0) {
            EXPECT_TRUE(backup() == before || allMoved);
        }
    }

    gui::BoxScript boxes;
    bool ended = false;
    std::vector<Row> before; // the backup before the run

private:
    ProgramEnd previousEnd_;
};

TEST_P(PeriodWriteErrorTest, EachFailedCallIsSettledBeforeTheBookIsSeenAgain)
{
    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        prepare();
        const long calls = vz::test::callsOf(fault, [&] { runStep(); });
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            prepare();
            const std::optional<table::TableError> error =
                vz::test::errorOf(fault, nth, [&] { runStep(); }, [] { table::closeAll(); });
            EXPECT_TRUE(error || vz::test::mayPassUnseen(fault)) << "the failure was not reported";
            // One failed call: the settlement finds a sound disk.
            EXPECT_FALSE(ended);
            expectSettled();
            expectToldWhenHalfDone();
        }
    }
}

TEST_P(PeriodWriteErrorTest, DiskThatStaysFullEndsTheProgramAndTheNextStartSettles)
{
    vz::test::FullDisk disk;
    long room = 0;
    long endings = 0;
    for (bool finished = false; !finished; ++room) {
        SCOPED_TRACE("full after " + std::to_string(room) + " writes");
        prepare();
        std::optional<table::TableError> error;
        {
            const io::ScopedFileSystem scope(disk);
            disk.fillAfter(room);
            try {
                runStep();
            } catch (const table::TableError& e) {
                error = e;
                disk.empty(); // the guard closes the tables once room is made
                table::closeAll();
            }
            disk.empty();
        }
        finished = !error;
        if (!error) {
            EXPECT_FALSE(ended);
            expectSettled();
            continue;
        }
        if (!ended) {
            // Nothing to append: the settlement could do its work in place.
            expectSettled();
            expectToldWhenHalfDone();
            continue;
        }
        // The book was never shown half moved: the program ended with its reason.
        ++endings;
        const std::vector<gui::ShownBox> shown = messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().kind, gui::BoxKind::Stop);
        EXPECT_TRUE(shown.back().text.contains(QStringLiteral("O sistema será finalizado"))) << shown.back().text.toStdString();
        EXPECT_TRUE(journalLeft());

        // The next start, with room on the disk.
        RecordingProgress opening;
        EXPECT_TRUE(settleStoppedRun(folders, opening));
        expectSettled();
        EXPECT_EQ(opening.notices.size(), 1u);
    }
    EXPECT_GT(room, 3);
    EXPECT_GT(endings, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, PeriodWriteErrorTest,
                         ::testing::Values(ErrorCase{"Close", false}, ErrorCase{"Restore", true}),
                         vz::test::CaseName());

} // namespace
} // namespace vz::upkeep::test
