// The period close and restore on real tables: what moves, the carried
// balance, partial restores, entries locked by another station.
#include "kill_helper.h"
#include "period_helper.h"

#include "data/criadbf1.h"
#include "data/period_close.h"
#include "data/period_journal.h"
#include "data/period_run.h"
#include "data/period_tables.h"
#include "data/period_restore.h"
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/io/write_budget.h"
#include "platform/table/engine.h"
#include "support/case_name.h"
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

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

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
    vz::test::CaseName());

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

// A partial restore deletes no entry of the book: the carried balance is set
// by one more carried-balance entry, and an entry the operator typed with the
// mark stays until the full restore.
TEST_F(PeriodCloseTest, PartialRestoreKeepsTheBalanceOfWhatStaysAndTheTypedEntries)
{
    Row typed = entry("20240215", "E", "24425.79", "TYPED");
    typed["HISTOR2"] = "APAGUE QUANDO RESTAURAR";
    std::vector<Row> rows = kBook;
    rows.push_back(typed);
    makeBook(rows);
    ASSERT_TRUE(close("20240110")); // EMPTY, S1, E1
    ASSERT_TRUE(close("20240131")); // the carried entry, E2
    ASSERT_EQ(backup().size(), 5u);

    // Stops at the first record after 10/01: the first close and its carried
    // entry come back, E2 stays.
    const auto left = restore("20240110");

    ASSERT_EQ(left, 1u);
    EXPECT_EQ(namesOf(backup()), std::vector<std::string>{"E2"});
    EXPECT_EQ(namesOf(book()), (std::vector<std::string>{"E1", "EMPTY", "S1", "S2"}));
    EXPECT_EQ(balanceOf(book()), balanceOf(rows));
    const std::vector<Row> book = this->book();
    EXPECT_EQ(std::count_if(book.begin(), book.end(), [](const Row& row) { return row.at("HISTOR1") == "TYPED"; }),
              1);
    EXPECT_EQ(entriesLeftMessage(1), QStringLiteral("Ficaram 1 lançamento(s) no backup do período; o saldo "
                                                    "deles continua no livro."));

    // The rest comes back later, and the book is whole again: the full
    // restore deletes every entry with the mark.
    ASSERT_EQ(restore("20241231"), 0u);
    EXPECT_EQ(namesOf(this->book()), namesOf(kBook));
    EXPECT_TRUE(carriedOf(this->book()).empty());
    EXPECT_EQ(balanceOf(this->book()), balanceOf(kBook));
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
    QString message;               // what the notice ends with when the twins are not guessed
};

void PrintTo(const PackedCase& c, std::ostream* out) { *out << c.name; }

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
    MoveJournal(companyFolder() / "bkpcaixa.mov")
        .record(pendingMove(PendingMove::Kind::Close, 1, c.backupRecord, 0, {1, 1},
                            RunTally::of(RunTally::Run::Close, *text::Date::fromDtos("20240110"))));

    ASSERT_TRUE(close("20231231"));

    std::vector<std::string> names = namesOf(book());
    const std::vector<std::string> kept = namesOf(backup());
    names.insert(names.end(), kept.begin(), kept.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "E1"), c.e1Left);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EMPTY"), 1);
    // One notice, which names the twins when there are some.
    const std::vector<QString> texts = toldTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].startsWith(kCloseStopped.arg(QStringLiteral("10/01/2024")))) << texts[0].toStdString();
    EXPECT_EQ(texts[0].endsWith(u'\n' + c.message), !c.message.isEmpty()) << texts[0].toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(companyFolder() / "bkpcaixa.mov"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedJournalCases,
    ::testing::Values(PackedCase{"MoveFinished", 0, 1, 1, {}}, PackedCase{"OriginalLeftInTheBook", 1, 3, 1, {}},
                      PackedCase{"TwinsInTheBookAreNotGuessed", 2, 3, 3,
                                 QStringLiteral("Uma operação interrompida pode ter deixado o lançamento 10/01/2024 "
                                                "E 100,00 E1 no livro e também no backup do período: o saldo do "
                                                "livro pode estar errado em 100,00. Há 2 cópia(s) iguais a ele no "
                                                "livro e 1 no backup. Confira o livro.")}),
    vz::test::CaseName());

// The entry a stopped close was moving is locked by another station: the next
// close does not start (the operator is told which entry), the opening waits
// without a word, and once it is free the opening settles it.
TEST_F(PeriodCloseTest, EntryOfAStoppedMoveLockedElsewhereWaitsForItsRelease)
{
    makeBook(kBook);
    makeTable(backupFile(), LIVCAIXA().fields, {entry("20240110", "E", "100.00", "E1")});
    const auto journal = companyFolder() / "bkpcaixa.mov";
    MoveJournal(journal).record(pendingMove(PendingMove::Kind::Close, 1, 1, 0, fileIdentity(bookFile()),
                                            RunTally::of(RunTally::Run::Close, *text::Date::fromDtos("20240131"))));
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

    // Settled once free: the operator reads how far the close came.
    EXPECT_EQ(opening(), std::vector<Notice>({{Notice::Kind::Information,
                                               QStringLiteral("A geração do backup do período até 31/01/2024 foi "
                                                              "interrompida antes do fim.\nData Final:10/01/2024 "
                                                              "Saldo Final:    100,00\nFicaram 3 lançamento(s) até "
                                                              "31/01/2024 no livro; gere o período novamente."),
                                               QStringLiteral("Informação")}}));

    EXPECT_EQ(namesOf(book()), (std::vector<std::string>{"E2", "EMPTY", "S1", "S2"}));
    EXPECT_EQ(namesOf(backup()), std::vector<std::string>{"E1"});
    EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
    EXPECT_FALSE(std::filesystem::exists(journal));
}

// A run stopped halfway, settled at the next opening: the operator reads
// once how far it came (the close's date and balance, or what stays in the
// backup) and what is left for the next run.
TEST_F(PeriodCloseTest, StoppedRunIsToldOnceWithWhatItLeft)
{
    for (const bool restoring : {false, true}) {
        SCOPED_TRACE(restoring ? "restore" : "close");
        const auto prepare = [&] {
            table::closeAll();
            std::filesystem::remove_all(companyFolder());
            makeBook(kBook);
            if (restoring) {
                ASSERT_TRUE(close("20240131"));
            }
        };
        const auto runStep = [&] {
            if (restoring)
                return restore("20241231").has_value();
            return close("20240131").has_value();
        };
        prepare();
        const long total = inChild(-1, [&] {
            const long before = io::writesDone();
            runStep();
            return io::writesDone() - before;
        });
        prepare();
        ASSERT_EQ(inChild(total / 2, [&] {
                      runStep();
                      return 0L;
                  }),
                  -1); // stopped halfway

        RecordingProgress opening;
        EXPECT_TRUE(settleStoppedRun(folders, opening));
        RecordingProgress again;
        EXPECT_TRUE(settleStoppedRun(folders, again));

        ASSERT_EQ(opening.notices.size(), 1u);
        EXPECT_TRUE(again.notices.empty());
        EXPECT_EQ(balanceOf(book()), balanceOf(kBook));
        const QString text = opening.notices[0].text;
        if (restoring) {
            ASSERT_FALSE(backup().empty());
            EXPECT_EQ(text, QStringLiteral("A restauração do backup do período até 31/12/2024 foi interrompida antes "
                                           "do fim.\nFicaram %1 lançamento(s) no backup do período; o saldo deles "
                                           "continua no livro.\nRestaure o período novamente.")
                                .arg(backup().size()));
        } else {
            // The close reached the date of the last entry it moved.
            const std::vector<Row> moved = backup();
            ASSERT_FALSE(moved.empty());
            ASSERT_LT(moved.size(), 4u);
            const std::vector<Row> stayed = book();
            const long left = std::count_if(stayed.begin(), stayed.end(), [](const Row& row) {
                return row.at("DATAMOV") <= "20240131" && row.at("HISTOR1") != "SALDO DO PERIODO ANTERIOR";
            });
            EXPECT_EQ(text, QStringLiteral("A geração do backup do período até 31/01/2024 foi interrompida antes do "
                                           "fim.\n")
                                + closingMessage(*text::Date::fromDtos(moved.back().at("DATAMOV")), balanceOf(moved))
                                + QStringLiteral("\nFicaram %1 lançamento(s) até 31/01/2024 no livro; gere o "
                                                 "período novamente.")
                                      .arg(left));
            EXPECT_EQ(carriedOf(book()).size(), 1u);
        }
    }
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
