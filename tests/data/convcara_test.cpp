// The character converter on real tables: the pairs, at most three
// occurrences of a byte per run, capitals only for changed texts, records
// locked by another station or deleted left alone.
#include "period_helper.h"

#include "data/convcara.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "support/other_station.h"

namespace vz::data::test {
namespace {

using vz::test::OtherStation;

Row text(const std::string& histor1, const std::string& histor2 = {})
{
    Row row = entry("20240110", "E", "1.00", histor1);
    row["HISTOR2"] = histor2;
    return row;
}

class ConvcaraTest : public PeriodTest {
protected:
    void convert()
    {
        ASSERT_NE(openSharedWithIndex(LIVCAIXA(), folders), nullptr);
        ASSERT_NE(openSharedWithIndex(HISTORIC(), folders), nullptr);
        convertCharacters();
        table::closeAll();
    }
    std::vector<std::string> column(const std::filesystem::path& table, const std::string& field) const
    {
        std::vector<std::string> values;
        for (const Row& row : readRows(table))
            values.push_back(row.at(field));
        return values;
    }
};

TEST_F(ConvcaraTest, ReplacesTheBytesAndCapitalisesChangedTexts)
{
    makeBook({text("A\x80\xC7O"), text("\x87\x87\x87\x87 caixa", "pe\x82 \x81 \x9A"), text("sem acento", "ok"),
              text("\x90 apagado")},
             {{{"CODIHIS", "001"}, {"NOMEHIS", "N\xA7 nota"}}, {{"CODIHIS", "002"}, {"NOMEHIS", "resumo"}}});
    {
        table::WorkArea* book = table::use(bookFile(), "B", table::OpenMode::Exclusive);
        book->goTo(4);
        book->deleteRecord();
        table::closeAll();
    }

    convert();

    EXPECT_EQ(column(bookFile(), "HISTOR1"),
              (std::vector<std::string>{"ACAO", "CCC\x87 CAIXA", "sem acento", "\x90 apagado"}));
    EXPECT_EQ(column(bookFile(), "HISTOR2"), (std::vector<std::string>{"", "PEE U U", "ok", ""}));
    EXPECT_EQ(column(dataFolder() / "HISTORIC.DBF", "NOMEHIS"), (std::vector<std::string>{"N. NOTA", "resumo"}));

    // A second run converts what the first left.
    convert();
    EXPECT_EQ(column(bookFile(), "HISTOR1")[1], "CCCC CAIXA");
}

TEST_F(ConvcaraTest, EntryLockedElsewhereKeepsItsBytes)
{
    makeBook({text("A\xC7"), text("B\xC7"), text("C\xC7")});
    OtherStation station(bookFile(), table::OpenMode::Shared, OtherStation::recordLock(2));
    ASSERT_TRUE(station.granted());

    convert();

    EXPECT_EQ(column(bookFile(), "HISTOR1"), (std::vector<std::string>{"AA", "B\xC7", "CA"}));
}

TEST(ConversionPairs, FollowTheTableOrder)
{
    const auto& pairs = conversionPairs();
    EXPECT_EQ(pairs.front(), std::make_pair('\xC7', 'A'));
    EXPECT_EQ(pairs[18], std::make_pair('\xA7', '.'));
    EXPECT_EQ(pairs[20], std::make_pair('\x80', 'C'));
    EXPECT_EQ(pairs[40], std::make_pair('\xC3', 'A'));
    EXPECT_EQ(pairs.back(), std::make_pair('\x9A', 'U'));
}

} // namespace
} // namespace vz::data::test
