// The period close and restore on real tables: what moves, the carried
// balance, partial restores, entries locked by another station.
#include "period_helper.h"

#include "data/criadbf1.h"
#include "data/period_close.h"
#include "data/period_journal.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "data/period_restore.h"
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "support/other_station.h"

#include <algorithm>

namespace vz::data::test {
namespace {

using vz::test::OtherStation;

const std::vector<Row> kBook = {
    entry("20240110", "E", "100.00", "E1"), entry("20240105", "S", "30.50", "S1"),
    entry("20240120", "E", "7.25", "E2"),   entry("", "S", "1.00", "EMPTY"),
    entry("20240301", "S", "500.00", "S2"),
};

class PeriodCloseTest : public PeriodTest {
protected:
    // A run told by `progress` when given, by `told` otherwise.
    std::optional<text::Decimal> close(const std::string& until, RecordingProgress* progress = nullptr)
    {
        if (!openPeriodTables(folders))
            return std::nullopt;
        auto saldo = closePeriod(folders, *text::Date::fromDtos(until), progress ? *progress : told);
        table::closeAll();
        return saldo;
    }
    std::optional<std::uint32_t> restore(const std::string& until, RecordingProgress* progress = nullptr)
    {
        if (!openPeriodTables(folders))
            return std::nullopt;
        auto left = restorePeriod(folders, *text::Date::fromDtos(until), progress ? *progress : told);
        table::closeAll();
        return left;
    }
    // What the runs told the operator; the routines themselves show no box.
    std::vector<QString> toldTexts() const
    {
        std::vector<QString> texts;
        for (const Notice& notice : told.notices)
            texts.push_back(notice.text);
        return texts;
    }
    RecordingProgress told;
    gui::BoxScript boxes;
};

struct CloseCase {
    const char* name;
    std::string until;
    std::vector<std::string> moved; // HISTOR1 of the entries moved, sorted
    std::string type;               // of the carried-balance entry
    std::string amount;
    std::string message;
};

class CloseCases : public PeriodCloseTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseCases, MovesEntriesUpToTheDateAndCarriesTheirBalance)
{
    const CloseCase& c = GetParam();
    makeBook(kBook);

    const auto saldo = close(c.until);

    ASSERT_TRUE(saldo);
    EXPECT_EQ(namesOf(backup()), c.moved);
    const std::vector<Row> carried = carriedOf(book());
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].at("DATAMOV"), c.until);
    EXPECT_EQ(carried[0].at("TIPOMOV"), c.type);
    EXPECT_EQ(carried[0].at("VALORMO"), c.amount);
    EXPECT_EQ(carried[0].at("CODIHIS"), "001");
    EXPECT_EQ(carried[0].at("HISTOR1"), "SALDO DO PERIODO ANTERIOR");
    EXPECT_EQ(carried[0].at("CODICON"), "");
    // The book's balance is that of all its entries before the close.
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
    EXPECT_EQ(closingMessage(*text::Date::fromDtos(c.until), *saldo).toStdString(), c.message);
    EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, CloseCases,
    ::testing::Values(
        CloseCase{"UpToTheLastEntry", "20241231", {"E1", "E2", "EMPTY", "S1", "S2"}, "S", "424.25",
                  "Data Final:31/12/2024 Saldo Final:   -424,25"},
        CloseCase{"PositiveBalance", "20240131", {"E1", "E2", "EMPTY", "S1"}, "E", "75.75",
                  "Data Final:31/01/2024 Saldo Final:     75,75"},
        CloseCase{"NothingUpToTheDateButTheEmptyDate", "20231231", {"EMPTY"}, "S", "1.00",
                  "Data Final:31/12/2023 Saldo Final:     -1,00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriodCloseTest, EmptyPeriodStillCarriesAZeroExit)
{
    makeBook({entry("20240110", "E", "100.00", "E1")});
    ASSERT_EQ(close("20231231"), text::Decimal());
    const std::vector<Row> carried = carriedOf(book());
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].at("TIPOMOV"), "S");
    EXPECT_EQ(carried[0].at("VALORMO"), "0.00");
    EXPECT_TRUE(backup().empty());
}

TEST_F(PeriodCloseTest, BalanceBeyondThePictureShowsAsterisks)
{
    EXPECT_EQ(closingMessage(*text::Date::fromDtos("20240131"), text::Decimal(123456789, 2)),
              QStringLiteral("Data Final:31/01/2024 Saldo Final:**********"));
}

TEST_F(PeriodCloseTest, TwoClosesThenAFullRestoreGiveTheBookBack)
{
    makeBook(kBook);
    ASSERT_TRUE(close("20240110"));
    ASSERT_TRUE(close("20240131"));
    // The first carried-balance entry went into the backup; the second includes it.
    EXPECT_EQ(carriedOf(backup()).size(), 1u);
    ASSERT_EQ(carriedOf(book()).size(), 1u);
    EXPECT_EQ(carriedOf(book())[0].at("VALORMO"), "75.75");

    ASSERT_EQ(restore("20241231"), 0u);

    EXPECT_EQ(namesOf(book()), namesOf(kBook));
    EXPECT_TRUE(carriedOf(book()).empty());
    EXPECT_TRUE(backup().empty());
    EXPECT_TRUE(told.notices.empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PeriodCloseTest, TypedComplementWithTheMarkGoesWithAFullRestore)
{
    Row typed = entry("20240301", "E", "9.00", "TYPED");
    typed["HISTOR2"] = "APAGUE QUANDO RESTAURAR ESTE";
    makeBook({entry("20240110", "E", "100.00", "E1"), typed});
    ASSERT_TRUE(close("20240131"));
    ASSERT_EQ(restore("20241231"), 0u);
    EXPECT_EQ(namesOf(book()), std::vector<std::string>{"E1"});
}

TEST_F(PeriodCloseTest, PartialRestoreKeepsTheBalanceOfWhatStays)
{
    makeBook(kBook);
    ASSERT_TRUE(close("20240110"));  // EMPTY, S1, E1
    ASSERT_TRUE(close("20241231"));  // the carried entry, E2, S2
    ASSERT_EQ(backup().size(), 6u);

    // Stops at the first record after 10/01: the first close and its carried
    // entry come back, E2 and S2 stay.
    const auto left = restore("20240110");

    ASSERT_EQ(left, 2u);
    EXPECT_EQ(namesOf(book()), (std::vector<std::string>{"E1", "EMPTY", "S1"}));
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
    const std::vector<Row> carried = carriedOf(book());
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].at("DATAMOV"), "20240301");
    EXPECT_EQ(carried[0].at("VALORMO"), "492.75");
    EXPECT_EQ(entriesLeftMessage(2), QStringLiteral("Ficaram 2 lançamento(s) no backup do período; o saldo "
                                                    "deles continua no livro."));

    // The rest comes back later, and the book is whole again.
    ASSERT_EQ(restore("20241231"), 0u);
    EXPECT_EQ(namesOf(book()), namesOf(kBook));
    EXPECT_TRUE(carriedOf(book()).empty());
}

TEST_F(PeriodCloseTest, RestoreOfAnEmptyBackupKeepsTheCarriedBalance)
{
    makeBook(kBook);
    ASSERT_TRUE(close("20240131"));
    std::filesystem::remove(backupFile()); // the backup lost: its balance must not go too
    ASSERT_EQ(restore("20241231"), 0u);
    EXPECT_EQ(carriedOf(book()).size(), 1u);
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
}

TEST_F(PeriodCloseTest, EntriesLockedElsewhereStayOutOfTheClose)
{
    makeBook(kBook);
    OtherStation station(bookFile(), table::OpenMode::Shared, OtherStation::recordLock(1)); // E1
    ASSERT_TRUE(station.granted());

    const auto saldo = close("20241231");

    ASSERT_TRUE(saldo);
    EXPECT_EQ(*saldo, balanceOf(kBook) - text::Decimal(10000, 2));
    EXPECT_EQ(namesOf(backup()), (std::vector<std::string>{"E2", "EMPTY", "S1", "S2"}));
    EXPECT_EQ(namesOf(book()), std::vector<std::string>{"E1"});
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
}

// The meter's positions climb from 0 to the number of entries the run passes.
void expectClimbsTo(const RecordingProgress& progress, int total)
{
    EXPECT_EQ(progress.totals, std::vector<int>{total});
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.front(), 0);
    EXPECT_EQ(progress.positions.back(), total);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
}

TEST_F(PeriodCloseTest, CloseAndRestoreMoveTheMeterEntryByEntryUpToWhatTheyPass)
{
    makeBook(kBook);
    // Entries up to the date: EMPTY, S1, E1 and E2; E1 is locked elsewhere and still passed.
    OtherStation station(bookFile(), table::OpenMode::Shared, OtherStation::recordLock(1));
    RecordingProgress closing;
    ASSERT_TRUE(close("20240131", &closing));
    expectClimbsTo(closing, 4);
    for (int count = 1; count <= 4; ++count)
        EXPECT_NE(std::find(closing.positions.begin(), closing.positions.end(), count), closing.positions.end());

    // The backup holds EMPTY, S1, E2: the restore up to 10/01 stops at E2.
    RecordingProgress restoring;
    ASSERT_EQ(restore("20240110", &restoring), std::optional<std::uint32_t>(1));
    expectClimbsTo(restoring, 2);
}

TEST_F(PeriodCloseTest, MeterOfALargeCloseMovesByWholePercentages)
{
    std::vector<Row> rows;
    for (int i = 0; i < 450; ++i)
        rows.push_back(entry("20240110", "E", "1.00", "N" + std::to_string(i)));
    makeBook(rows);
    RecordingProgress closing;
    ASSERT_TRUE(close("20241231", &closing));
    expectClimbsTo(closing, 450);
    EXPECT_LE(closing.positions.size(), 102u); // 0, one per percentage, the end

    RecordingProgress restoring;
    ASSERT_EQ(restore("20241231", &restoring), std::optional<std::uint32_t>(0));
    expectClimbsTo(restoring, 450);
}

TEST_F(PeriodCloseTest, CarriedEntryLockedElsewhereKeepsTheRestoredBookTrue)
{
    makeBook(kBook);
    ASSERT_TRUE(close("20240131"));
    const std::uint32_t carried = 6; // appended after the five entries
    OtherStation station(bookFile(), table::OpenMode::Shared, OtherStation::recordLock(carried));
    ASSERT_TRUE(station.granted());

    ASSERT_EQ(restore("20241231"), 0u);

    // The carried entry stays; one more stands against it so the book adds up.
    EXPECT_EQ(namesOf(book()), namesOf(kBook));
    EXPECT_EQ(carriedOf(book()).size(), 2u);
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
}

// A journal noted on a book file replaced since (packed by a program that did
// not settle it first): record numbers mean other records, so the entry of
// the backup's record is looked for in the book by its contents.
struct PackedCase {
    const char* name;
    int e1InBook;                  // copies of E1 put back in the book after the close
    std::uint32_t backupRecord;    // the journal's: 1 is EMPTY, 3 is E1
    long e1Left;                   // copies of E1 in book and backup after the next run
    QString message;
};

class PackedJournalCases : public PeriodCloseTest, public ::testing::WithParamInterface<PackedCase> {};

TEST_P(PackedJournalCases, EntryIsFoundByItsContents)
{
    const PackedCase& c = GetParam();
    makeBook(kBook);
    ASSERT_TRUE(close("20240110")); // the backup holds EMPTY, S1, E1
    table::WorkArea* area = table::use(bookFile(), "PUT", table::OpenMode::Exclusive);
    for (int i = 0; i < c.e1InBook; ++i) {
        area->append();
        for (const auto& [name, value] : entry("20240110", "E", "100.00", "E1"))
            area->put(name, name == "DATAMOV"   ? table::Value(*text::Date::fromDtos(value))
                            : name == "VALORMO" ? table::Value(*text::Decimal::parse(value))
                                                : table::Value(value));
        area->commit();
    }
    table::closeAll();
    MoveJournal(companyFolder() / "bkpcaixa.mov").record({PendingMove::Kind::Close, 1, c.backupRecord, 0, {1, 1}});

    ASSERT_TRUE(close("20231231"));

    std::vector<std::string> names = namesOf(book());
    const std::vector<std::string> kept = namesOf(backup());
    names.insert(names.end(), kept.begin(), kept.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "E1"), c.e1Left);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EMPTY"), 1);
    EXPECT_EQ(toldTexts(), c.message.isEmpty() ? std::vector<QString>() : std::vector<QString>{c.message});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedJournalCases,
    ::testing::Values(PackedCase{"MoveFinished", 0, 1, 1, {}}, PackedCase{"OriginalLeftInTheBook", 1, 3, 1, {}},
                      PackedCase{"TwinsInTheBookAreNotGuessed", 2, 3, 3,
                                 kMoveUnsettled.arg(QStringLiteral("10/01/2024 E 100,00 E1"))}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry a stopped close was moving is locked by another station: the next
// close does not start (the operator is told which entry), the opening waits
// without a word, and once it is free the opening settles it.
TEST_F(PeriodCloseTest, EntryOfAStoppedMoveLockedElsewhereWaitsForItsRelease)
{
    makeBook(kBook);
    makeTable(backupFile(), LIVCAIXA().fields, {entry("20240110", "E", "100.00", "E1")});
    const auto journal = companyFolder() / "bkpcaixa.mov";
    MoveJournal(journal).record({PendingMove::Kind::Close, 1, 1, 0, fileIdentity(bookFile())});
    const std::vector<Row> bookBefore = book();
    // The company's opening: its structure check settles first; what it told.
    const auto opening = [&] {
        RecordingProgress progress;
        int counter = 1;
        EXPECT_EQ(CRIA_ARQ1(progress, folders, counter).outcome, CheckOutcome::Done);
        table::closeAll();
        return progress.notices;
    };
    {
        OtherStation station(bookFile(), table::OpenMode::Shared, OtherStation::recordLock(1));
        ASSERT_TRUE(station.granted());

        EXPECT_FALSE(close("20240131"));
        EXPECT_EQ(told.notices, std::vector<Notice>({{Notice::Kind::Information,
                                                      kMoveEntryInUse.arg(QStringLiteral("10/01/2024 E 100,00 E1")),
                                                      QStringLiteral("Informação")}}));

        EXPECT_TRUE(opening().empty());
        EXPECT_EQ(book(), bookBefore);
        EXPECT_EQ(namesOf(backup()), std::vector<std::string>{"E1"});
        EXPECT_TRUE(std::filesystem::exists(journal));
    }

    EXPECT_TRUE(opening().empty());

    EXPECT_EQ(namesOf(book()), (std::vector<std::string>{"E2", "EMPTY", "S1", "S2"}));
    EXPECT_EQ(namesOf(backup()), std::vector<std::string>{"E1"});
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(PeriodCloseTest, BookHeldExclusivelyElsewhereChangesNothing)
{
    makeBook(kBook);
    OtherStation station(bookFile(), table::OpenMode::Exclusive);
    ASSERT_TRUE(station.granted());
    EXPECT_FALSE(openPeriodTables(folders));
    EXPECT_TRUE(boxes.shown().empty()); // the caller tells the operator
    EXPECT_EQ(table::current(), nullptr);
}

} // namespace
} // namespace vz::data::test
