/*
 * Drives the entry form's writes against a book of three entries: include series, type letters,
 * alter, delete and view. This includes the cases where another station holds the file or a record
 * lock. Each test opens the book tables in SetUp and acts through the screen's functions. Most
 * then close everything and read records back through a fresh open to see what reached the file.
 */
#include "book_helper.h"
#include "support/other_station.h"
#include "entries/book.h"
#include "entries/entry_save.h"
#include "entries/history_text.h"
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"

#include <gtest/gtest.h>

namespace vz::entries::test {
namespace {

class EntryWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        // History 005 is registered with a name, so entries 1 and 3 have a known history while
        // entry 2's 777 has none.
        registers::test::SharedRegisters::add(data::HISTORIC(),
                                              {{"CODIHIS", "005"}, {"NOMEHIS", "VENDAS A VISTA"}, {"TIPOMOV", "E"}});
        CompanyBook::addEntries({
            {"20240110", "E", 1050, "005", "001", "NOTA 12", "CLIENTE A"},    // 1
            {"20240111", "S", 2000, "777", "009", "SEM HISTORICO", "PAGO"},    // 2: codes missing
            {"20240112", "X", 300, "005", "001", "TIPO ESTRANHO", ""},        // 3
        });
        ASSERT_TRUE(openBookTables());
    }

    // Form values for 2024-03-01 with fixed codes and texts; only the type and the amount vary
    // between calls.
    static EntryValues values(const QString& tipomov, std::int64_t cents)
    {
        EntryValues v = includeValues(day("20240301"));
        v.codihis = "005";
        v.codicon = "001";
        v.tipomov = tipomov;
        v.histor1 = "COMPRA";
        v.histor2 = "FORNECEDOR";
        v.valormo = text::Decimal::fromCents(cents);
        return v;
    }

    CompanyBook book;
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
};

TEST_F(EntryWrites, IncludeSeriesKeepsValuesAndStartsEachPassAtZero)
{
    EntryValues v = includeValues(day("20240301"));
    EXPECT_EQ(v.tipomov, kEntrada);
    // A fresh include has a blank three-wide history code and history texts padded to their field
    // widths of 30 and 60.
    EXPECT_EQ(v.codihis, "   ");
    EXPECT_EQ(v.histor1.size(), 30);
    EXPECT_EQ(v.histor2.size(), 60);
    EXPECT_TRUE(v.valormo.isZero());

    v = values(kSaida, 1234);
    ASSERT_TRUE(appendEntry(v));
    EXPECT_EQ(selectBook().recNo(), 4u) << "the new entry is current";
    // The next pass keeps the type, codes and texts of the last entry and zeroes only the amount,
    // so the series needs just a new value.
    startNextPass(v);
    EXPECT_TRUE(v.valormo.isZero());
    EXPECT_EQ(v.tipomov, kSaida);
    EXPECT_EQ(v.histor1, "COMPRA");
    EXPECT_EQ(v.codicon, "001");
    v.valormo = text::Decimal::fromCents(5);
    ASSERT_TRUE(appendEntry(v));
    table::closeAll();

    // Three SetUp entries plus two appends give five records, and record 4 is the first append.
    EXPECT_EQ(CompanyBook::recordCount(), 5u);
    const Entry fourth = CompanyBook::stored(4);
    EXPECT_EQ(fourth.date, "20240301");
    EXPECT_EQ(fourth.type, "S") << "\"Saída\" is stored as S";
    EXPECT_EQ(fourth.cents, 1234);
    EXPECT_EQ(fourth.codihis, "005");
    EXPECT_EQ(fourth.codicon, "001");
    EXPECT_EQ(fourth.histor1, "COMPRA");
    EXPECT_EQ(fourth.histor2, "FORNECEDOR");
    EXPECT_EQ(CompanyBook::stored(5).cents, 5);
    EXPECT_EQ(CompanyBook::stored(5).type, "S");
}

TEST_F(EntryWrites, TypeLetters)
{
    EXPECT_EQ(typeLetter(kEntrada), "E");
    EXPECT_EQ(typeLetter(kSaida), "S");
    // Types are offered as words and stored as their first letter.
    EXPECT_EQ(TTIPOMOV(), (QStringList{"Entrada", "Saída"}));
}

TEST_F(EntryWrites, RefusedAppendWritesNothingAnywhere)
{
    // Another station holds the file lock, so the append cannot get its own lock. netErr reports
    // it and the cursor stays on record 2.
    vz::test::OtherStation other(CompanyBook::bookPath(), table::OpenMode::Shared,
                                [](table::WorkArea& area) { return area.flock(); });
    ASSERT_TRUE(other.granted());
    table::WorkArea& cai = selectBook();
    cai.goTo(2);
    EXPECT_FALSE(appendEntry(values(kEntrada, 999)));
    EXPECT_TRUE(table::netErr());
    EXPECT_EQ(cai.recNo(), 2u);
    table::closeAll();
    // Still three records and record 2 unchanged: the refused append neither added a blank record
    // nor wrote over the current one.
    EXPECT_EQ(CompanyBook::recordCount(), 3u);
    EXPECT_EQ(CompanyBook::stored(2).histor1, "SEM HISTORICO") << "the current entry is not overwritten";
    EXPECT_EQ(CompanyBook::stored(2).cents, 2000);
}

TEST_F(EntryWrites, AlterWritesIntoTheRecordItOpened)
{
    table::WorkArea& cai = selectBook();
    cai.goTo(1);
    // The record number is kept before the cursor moves so alterEntry writes into the opened
    // record, not the one current at save time.
    const std::uint32_t opened = cai.recNo();
    EntryValues v = alterValues(cai);
    EXPECT_EQ(v.tipomov, kEntrada);
    EXPECT_EQ(v.histor1.trimmed(), "NOTA 12");
    EXPECT_EQ(v.valormo, text::Decimal::fromCents(1050));

    // Meanwhile the lookups and the browse move the tables.
    cai.goTo(3);
    MOSTHIST();
    // Leaves con as the current area, so the save must select the book itself.
    table::select("con");

    v.tipomov = kSaida;
    v.histor2 = "ALTERADO";
    // An empty date goes through the alter and is stored as eight blanks.
    v.datamov = text::Date();
    ASSERT_TRUE(alterEntry(opened, v));
    table::closeAll();
    const Entry first = CompanyBook::stored(1);
    EXPECT_EQ(first.type, "S");
    EXPECT_EQ(first.histor2, "ALTERADO");
    EXPECT_EQ(first.date, "        ") << "an empty date is stored";
    // The amount was left as read, so 1050 stays, and record 3 is untouched.
    EXPECT_EQ(first.cents, 1050);
    EXPECT_EQ(CompanyBook::stored(3).histor1, "TIPO ESTRANHO");
    EXPECT_EQ(CompanyBook::stored(3).type, "X");
}

TEST_F(EntryWrites, UnknownTypeOpensAsSaida)
{
    table::WorkArea& cai = selectBook();
    cai.goTo(3);
    // Record 3's X is neither E nor S, and the form opens it as Saída.
    EXPECT_EQ(alterValues(cai).tipomov, kSaida);
}

TEST_F(EntryWrites, AlterAndDeleteOfAnEntryHeldElsewhereDoNothingAndSayNothing)
{
    vz::test::OtherStation other(CompanyBook::bookPath(), table::OpenMode::Shared, vz::test::OtherStation::recordLock(2));
    ASSERT_TRUE(other.granted());
    table::WorkArea& cai = selectBook();
    cai.goTo(2);
    EXPECT_FALSE(alterEntry(2, values(kEntrada, 1)));
    cai.goTo(2);
    EXPECT_FALSE(deleteCurrentEntry());
    EXPECT_EQ(cai.recNo(), 1u) << "a refused delete goes to the first entry";
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(sounds.tones().empty());
    table::closeAll();
    const Entry second = CompanyBook::stored(2);
    EXPECT_EQ(second.histor1, "SEM HISTORICO");
    EXPECT_EQ(second.cents, 2000);
    // Reopening and reading the deleted flag shows the refused delete left no mark in the file.
    ASSERT_TRUE(openBookTables());
    selectBook().goTo(2);
    EXPECT_FALSE(selectBook().deleted());
}

TEST_F(EntryWrites, DeleteHidesTheEntryWithTones)
{
    table::WorkArea& cai = selectBook();
    cai.goTo(2);
    // The goTop/skip walk then passes over record 2, so the deleted entry is hidden from the
    // browse.
    EXPECT_TRUE(deleteCurrentEntry());
    EXPECT_EQ(sounds.tones(), (std::vector<os::sound::Tone>{{1000, 1}, {2000, 1}}));
    std::vector<std::uint32_t> left;
    for (cai.goTop(); !cai.eof(); cai.skip())
        left.push_back(cai.recNo());
    EXPECT_EQ(left, (std::vector<std::uint32_t>{1, 3}));
}

TEST_F(EntryWrites, NoEntryUnderTheCursorChangesNothing)
{
    table::WorkArea& cai = selectBook();
    cai.goBottom();
    // Skipping past the last record leaves the cursor at end of file, with no entry under it.
    cai.skip(); // end of the book
    EXPECT_FALSE(hasCurrentEntry(cai));
    EXPECT_FALSE(deleteCurrentEntry());
    EXPECT_FALSE(viewCurrentEntry().has_value());
    // The record number taken at end of file names no entry, and alterEntry refuses it.
    EXPECT_FALSE(alterEntry(cai.recNo(), values(kEntrada, 1)));
    table::closeAll();
    EXPECT_EQ(CompanyBook::recordCount(), 3u);
    // None of the three records received the form's COMPRA text.
    for (std::uint32_t r = 1; r <= 3; ++r)
        EXPECT_NE(CompanyBook::stored(r).histor1, "COMPRA");
}

TEST_F(EntryWrites, ViewOfAnEntryWhoseCodesAreMissing)
{
    table::WorkArea& cai = selectBook();
    cai.goTo(2);
    const auto view = viewCurrentEntry();
    ASSERT_TRUE(view.has_value());
    // The date shows as dd/mm/yyyy, and 2000 cents show as "20,00" with a decimal comma.
    EXPECT_EQ(view->date, "11/01/2024");
    EXPECT_EQ(view->codihis, "777");
    // Missing codes leave the names blank instead of failing the view.
    EXPECT_TRUE(view->historyName.trimmed().isEmpty());
    EXPECT_TRUE(view->accountName.trimmed().isEmpty());
    EXPECT_EQ(view->type, kSaida);
    EXPECT_EQ(view->amount.trimmed(), "20,00");
    // The view's register lookups leave the book as the current area.
    EXPECT_EQ(table::current(), &cai);
    // HISTOR1 keeps its 30-character width and HISTOR2 follows it.
    EXPECT_EQ(MOSTHIST(), "SEM HISTORICO                 PAGO") << "only the entry's own texts";
}

TEST_F(EntryWrites, ViewAndHistoryColumnOfAKnownCode)
{
    table::WorkArea& cai = selectBook();
    cai.goTo(1);
    const auto view = viewCurrentEntry();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->historyName.trimmed(), "VENDAS A VISTA");
    EXPECT_EQ(view->accountName.trimmed(), "CONTAS DIVERSAS");
    // The amount is right-aligned in 12 characters: 1050 cents give "       10,50".
    EXPECT_EQ(view->amount, "       10,50");
    // With a known code, the column starts with the history's name and one space, followed by the
    // entry's own texts.
    EXPECT_EQ(MOSTHIST(), "VENDAS A VISTA NOTA 12                       CLIENTE A");
    EXPECT_EQ(table::current(), &cai);
    // The lookup leaves the history table on its first order.
    EXPECT_EQ(table::area("his")->ordNumber(), 1);
}

} // namespace
} // namespace vz::entries::test
