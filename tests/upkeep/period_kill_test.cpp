// A close or restore whose process dies between any two of its file changes
// (the write budget of write_budget.h) leaves every entry in the book, in the
// backup or in both. Whatever touches the book next (the next run itself,
// the company's opening, "Reorganizar", a fresh start-up, or a pack by a
// program that did not settle first) leaves each entry in exactly one of
// them after the next run, the book's balance true and no blank record. An
// entry the operator typed with the carried-balance mark, dated after the
// close, stays in the book until a full restore. The operator is told once,
// when the stopped run is settled, how far it came.
#include "kill_helper.h"
#include "period_helper.h"

#include "data/period_close.h"
#include "data/period_journal.h"
#include "data/period_restore.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "platform/gui/boxscript.h"
#include "platform/io/file_handle.h"
#include "platform/io/write_budget.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "upkeep/index_routines.h"
#include "upkeep/structure_routines.h"

#include <algorithm>
#include <functional>

namespace vz::upkeep::test {

using namespace vz::data;
using namespace vz::data::test;
namespace {

// Typed by the operator with a complement that begins with the carried-balance mark.
Row typedWithMark()
{
    Row typed = entry("20240215", "E", "24425.79", "TYPED");
    typed["HISTOR2"] = std::string(kCarriedMark);
    return typed;
}

const std::vector<Row> kBook = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("20240120", "E", "7.25", "E2"), // the same twice
    entry("20240301", "S", "500.00", "S2"), typedWithMark(),
};
// Without twins: once the book is renumbered, an entry is known by its contents alone.
const std::vector<Row> kDistinctBook = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("20240121", "E", "7.25", "E3"),
    entry("20240301", "S", "500.00", "S2"), typedWithMark(),
};
const char* const kClosedUntil = "20240131";

enum class Step { Close, Restore };

// What touches the book between the stopped run and the next one.
enum class Between { Nothing, Opening, Reorganizar, StartUp, PackWithoutSettling };

struct KillCase {
    const char* name;
    Step killed; // the run stopped
    Step next;   // the run after it
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

using KillParam = std::tuple<KillCase, Between>;

const char* betweenName(Between between)
{
    switch (between) {
    case Between::Nothing: return "";
    case Between::Opening: return "AfterOpening";
    case Between::Reorganizar: return "AfterReorganizar";
    case Between::StartUp: return "AfterStartUp";
    case Between::PackWithoutSettling: return "AfterPackWithoutSettling";
    }
    return "";
}

void PrintTo(Between between, std::ostream* out) { *out << betweenName(between); }

// The messages among the boxes shown (progress boxes left out).
long messagesIn(const std::vector<gui::ShownBox>& shown)
{
    return std::count_if(shown.begin(), shown.end(),
                         [](const gui::ShownBox& box) { return box.kind != gui::BoxKind::Meter; });
}

class PeriodKillTest : public PeriodTest, public ::testing::WithParamInterface<KillParam> {
protected:
    void SetUp() override
    {
        PeriodTest::SetUp();
        table::memvars::set("TCTDCRIA", table::Value::number(1));
    }

    const KillCase& killCase() const { return std::get<0>(GetParam()); }
    Between between() const { return std::get<1>(GetParam()); }
    const std::vector<Row>& rows() const
    {
        return between() == Between::PackWithoutSettling ? kDistinctBook : kBook;
    }

    bool settlesFirst() const
    {
        return between() != Between::Nothing && between() != Between::PackWithoutSettling;
    }

    void runStep(Step kind)
    {
        if (kind == Step::Close)
            closePeriod(folders, *text::Date::fromDtos(kClosedUntil), progress);
        else
            restorePeriod(folders, *text::Date::fromDtos("20241231"), progress);
    }

    void run(Step kind)
    {
        ASSERT_TRUE(openPeriodTables(folders));
        runStep(kind);
        table::closeAll();
    }

    // The book as the killed run finds it: a restore undoes a close.
    void prepare(Step killed)
    {
        table::closeAll();
        std::filesystem::remove_all(companyFolder());
        makeBook(rows());
        if (killed == Step::Restore)
            run(Step::Close);
    }

    // The run in a child; the file changes it made when it ran to its end.
    long runInChild(Step kind, long budget)
    {
        return inChild(budget, [&] {
            const long before = io::writesDone();
            openPeriodTables(folders);
            runStep(kind);
            return io::writesDone() - before;
        });
    }

    // What touches the book after the stop; the messages it showed.
    long touchBook()
    {
        const std::size_t shownBefore = boxes.shown().size();
        switch (between()) {
        case Between::Nothing:
            break;
        case Between::Opening:
            CRIADBFF();
            CRIACDXEMP();
            break;
        case Between::Reorganizar:
            INDEXAREMP();
            break;
        case Between::StartUp:
            // A new process: the shared tables' checks, then the company's.
            return inChild(-1, [] {
                CRIADBFE();
                CRIACDX();
                CRIADBFF();
                CRIACDXEMP();
                return messagesIn(gui::BoxScript::active()->shown());
            });
        case Between::PackWithoutSettling: {
            table::WorkArea* older = table::use(bookFile(), "OLD", table::OpenMode::Exclusive);
            older->pack();
            break;
        }
        }
        table::closeAll();
        return messagesIn({boxes.shown().begin() + static_cast<long>(shownBefore), boxes.shown().end()});
    }

    // The book's balance: that of all the entries, less the typed one with
    // the mark once a full restore has deleted it.
    text::Decimal balanceWithTyped() const
    {
        return balanceOf(rows()) - (typedInBook() == 0 ? balanceOf({typedWithMark()}) : text::Decimal());
    }

    // The names the book holds after `next` ran to its end.
    std::vector<std::string> namesAfter(Step next) const
    {
        std::vector<Row> kept;
        for (const Row& row : rows())
            if (next == Step::Restore || row.at("DATAMOV") > kClosedUntil)
                kept.push_back(row);
        return namesOf(kept);
    }

    long typedInBook() const
    {
        const std::vector<Row> rows = book();
        return std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.at("HISTOR1") == "TYPED"; });
    }

    gui::BoxScript boxes;
    RecordingProgress progress; // of the runs: what they told the operator
};

TEST_P(PeriodKillTest, KilledRunLosesNothingAndTheNextOneFinishesIt)
{
    const KillCase& c = killCase();
    prepare(c.killed);
    const long total = runInChild(c.killed, -1);
    ASSERT_GT(total, 5);

    const std::vector<std::string> all = namesOf(rows());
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

        // A run that began left its journal: the operator is told once, when
        // it is settled, how far it came.
        const std::optional<PendingMove> left = MoveJournal(companyFolder() / "bkpcaixa.mov").read();
        const bool stopped = left && left->tally.run != RunTally::Run::Unknown;
        boxes.clearShown();
        progress.notices.clear();
        const long toldBetween = touchBook();
        EXPECT_EQ(toldBetween, settlesFirst() && stopped ? 1 : 0);
        if (settlesFirst()) {
            // Settled before the book was touched: nothing waits for the next run.
            // A stopped restore that had brought every entry back is finished
            // as the full restore it was; a stopped close leaves the typed one.
            const bool restoredFully = c.killed == Step::Restore && backup().empty();
            EXPECT_EQ(everywhere(), all);
            EXPECT_EQ(typedInBook(), restoredFully ? 0 : 1);
            EXPECT_EQ(balanceOf(book()), balanceWithTyped());
            EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
        }
        run(c.next);
        for (const auto& file : std::filesystem::directory_iterator(companyFolder()))
            EXPECT_FALSE(io::scratchOf(file.path().filename().string())) << file.path(); // swept by then
        EXPECT_EQ(everywhere(), all);
        EXPECT_EQ(namesOf(book()), namesAfter(c.next));
        EXPECT_EQ(balanceOf(book()), balanceWithTyped());
        if (c.killed == Step::Close && c.next == Step::Close) {
            EXPECT_EQ(typedInBook(), 1); // no close ever touches it
        }
        EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
        std::vector<QString> told;
        for (const gui::ShownBox& box : boxes.shown())
            if (box.kind != gui::BoxKind::Meter)
                told.push_back(box.text);
        for (const Notice& notice : progress.notices)
            told.push_back(notice.text);
        const long inChildProcess = between() == Between::StartUp ? toldBetween : 0;
        EXPECT_EQ(static_cast<long>(told.size()) + inChildProcess, stopped ? 1 : 0);
        for (const QString& text : told)
            EXPECT_TRUE(text.startsWith(c.killed == Step::Close ? kCloseStopped.arg(QStringLiteral("31/01/2024"))
                                                                : kRestoreStopped.arg(QStringLiteral("31/12/2024"))))
                << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, PeriodKillTest,
    ::testing::Combine(::testing::Values(KillCase{"CloseThenClose", Step::Close, Step::Close},
                                         KillCase{"CloseThenRestore", Step::Close, Step::Restore},
                                         KillCase{"RestoreThenRestore", Step::Restore, Step::Restore},
                                         KillCase{"RestoreThenClose", Step::Restore, Step::Close}),
                       ::testing::Values(Between::Nothing, Between::Opening, Between::Reorganizar,
                                         Between::StartUp, Between::PackWithoutSettling)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + betweenName(std::get<1>(info.param));
    });

} // namespace
} // namespace vz::upkeep::test
