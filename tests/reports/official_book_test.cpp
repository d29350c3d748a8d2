#include "reports/official_book.h"

#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "reports/page_counter.h"
#include "report_book_helper.h"
#include "support/other_station.h"

#include <gtest/gtest.h>

namespace vz::reports::test {
namespace {

const std::string kTitle = "Livro Dudud - Oficial";
const std::string kBoxRule = "+----------+--------+---------------------------------------------------------------------------+----------------+----------------+";
const std::string kBoxHeads = "|   DATA   |SEQUENC.|                  H I S T O R I C O                                        |    ENTRADA     |     SAIDA      |";
const std::string kSeparator = "+-----------------------------------------------------------------------------------------------+----------------+----------------+";
const std::string kInRule = "+------------------------------------------------------------------------------+----------------+----------------+----------------+";

std::string period(const std::string& from, const std::string& to)
{
    return row({{40, "Periodo de:"}, {51, from}, {62, "Ate"}, {66, to}});
}

// Rows 5 to 7.
std::vector<std::string> columnBox() { return {row({{1, kBoxRule}}), row({{1, kBoxHeads}}), row({{1, kBoxRule}})}; }

// A line of two sums with its label from column 1 and bars at 97, 114 and 131.
std::string sums(const std::string& label, const std::string& entries, const std::string& exits)
{
    return row({{1, label}, {97, "|"}, {98, entries}, {114, "|"}, {115, exits}, {131, "|"}});
}

std::vector<std::string> endBlock(const std::string& entra, const std::string& saida, const std::string& tsant,
                                  const std::string& saldo, const std::string& totalIn, const std::string& totalOut)
{
    return {
        row({{1, kSeparator}}),
        sums("|" + std::string(87, ' ') + "S O M A", entra, saida),
        row({{1, "|" + std::string(68, ' ') + "S A L D O  A N T E R I O R"}, {97, "|"}, {98, tsant}, {114, "|"},
             {116, "###############"}, {131, "|"}}),
        row({{1, "|" + std::string(75, ' ') + "S A L D O  A T U A L"}, {97, "|"}, {99, "###############"}, {114, "|"},
             {115, saldo}, {131, "|"}}),
        sums("|" + std::string(84, ' ') + "T O T A I S", totalIn, totalOut),
        row({{1, kSeparator}}),
    };
}

std::vector<std::string> carriedForward(const std::string& entra, const std::string& saida)
{
    return {row({{1, kSeparator}}), sums("|" + std::string(82, ' ') + "A TRANSPORTAR", entra, saida),
            row({{1, kSeparator}})};
}

std::vector<std::string> carriedIn(const std::string& entra, const std::string& saida)
{
    return {row({{1, "|" + std::string(85, ' ') + "TRANSPORTE"}, {97, "|"}, {98, entra}, {114, "|"}, {116, saida},
                 {131, "|"}}),
            row({{1, kInRule}})};
}

template <class... Parts>
std::vector<std::string> joined(const Parts&... parts)
{
    std::vector<std::string> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

class OfficialBookTest : public ::testing::Test {
protected:
    std::string run(const std::string& from, const std::string& to, int lastPage)
    {
        book_.open();
        const text::Date d1 = entries::test::day(from);
        const text::Date d2 = entries::test::day(to);
        EXPECT_TRUE(periodHasEntries(d1, d2));
        state_ = startOfficialBook(d1, d2, lastPage);
        const std::optional<QString> file = writeOfficialBook(state_);
        EXPECT_TRUE(file.has_value());
        EXPECT_EQ(table::current()->alias(), "CAI");
        return file ? book_.fileBytes(*file) : std::string();
    }

    ReportBook book_;
    BookState state_;
};

TEST_F(OfficialBookTest, OnePageWithNegativeOpeningBalanceTwoRowsAndOtherTypes)
{
    ReportBook::addEntries({
        {"20160110", "S", 123450, "001", "001", "ANTERIOR", ""},
        {"20160115", "E", 10000, "001", "001", "", ""},
        {"20160201", "S", 5000, "002", "001", "FORNECEDOR X", ""},
        {"20160201", "E", 150025, "001", "001", "NOTA 12 \x80", "COMPLEMENTO DA NOTA"},
        {"20160205", "X", 700, "009", "001", "", ""},
        {"20160301", "E", 99900, "001", "001", "DEPOIS", ""},
    });
    const std::string bytes = run("20160201", "20160229", 12);

    const std::vector<std::string> rows = joined(
        columnBox(),
        std::vector<std::string>{
            // Entries before exits on the same day; "€" has no OEM byte.
            row({{1, "|"}, {2, "01/02/2016"}, {12, "|"}, {14, "000001"}, {21, "|"},
                 {22, padded("VENDAS A VISTA", 30)}, {53, padded("NOTA 12 ?", 30)}, {97, "|"}, {114, "|"}, {131, "|"}}),
            row({{1, "|"}, {12, "|"}, {21, "|"}, {22, padded("COMPLEMENTO DA NOTA", 60)}, {100, "      1.500,25"},
                 {114, "|"}, {131, "|"}}),
            row({{1, "|"}, {2, "01/02/2016"}, {12, "|"}, {14, "000002"}, {21, "|"},
                 {22, padded("PAGAMENTO FORNECEDOR", 30)}, {53, padded("FORNECEDOR X", 30)}, {97, "|"}, {114, "|"},
                 {116, "         50,00"}, {131, "|"}}),
            // A missing history code and an empty HISTOR1: blank name, no bar at 97, no amount.
            row({{1, "|"}, {2, "05/02/2016"}, {12, "|"}, {14, "000003"}, {21, "|"}, {131, "|"}}),
        },
        endBlock("      1.500,25", "          50,00", "     -1.134,50", "         315,75", "        365,75",
                 "         365,75"));
    EXPECT_EQ(bytes, reportFile({page(13, kTitle, period("01/02/2016", "29/02/2016"), rows)}));
    EXPECT_EQ(state_.TPAG, 13);
    EXPECT_EQ(ReportBook::storedPages(), 13);
}

TEST_F(OfficialBookTest, PagesBreakAtRow58AndTheEndBlockFollowsAFinalCarriedForwardBlock)
{
    // 98 entries of 10,00: the 50th has two rows and starts on row 57; the
    // 98th ends page 2 on row 57.
    std::vector<Entry> entries;
    for (int i = 1; i <= 98; ++i) {
        const QDate date = QDate(2016, 1, 1).addDays(i);
        entries.push_back({date.toString(QStringLiteral("yyyyMMdd")).toStdString(), "E", 1000, "001", "001",
                           "LANC " + std::to_string(i), i == 50 ? "SEGUNDA LINHA" : ""});
    }
    ReportBook::addEntries(entries);
    ReportBook::setStoredPages(7);
    const std::string bytes = run("20160101", "20161231", 12);

    const auto entryRow = [](int i) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "%06d", i);
        const std::string date = QDate(2016, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        std::vector<std::pair<int, std::string>> items{{1, "|"},  {2, date}, {12, "|"}, {14, seq}, {21, "|"},
                                                       {22, padded("VENDAS A VISTA", 30)},
                                                       {53, padded("LANC " + std::to_string(i), 30)}, {97, "|"}};
        if (i == 50) {
            items.insert(items.end(), {{114, "|"}, {131, "|"}});
            return std::vector<std::string>{row(items), row({{1, "|"}, {12, "|"}, {21, "|"},
                                                             {22, padded("SEGUNDA LINHA", 60)},
                                                             {100, "         10,00"}, {114, "|"}, {131, "|"}})};
        }
        items.insert(items.end(), {{100, "         10,00"}, {114, "|"}, {131, "|"}});
        return std::vector<std::string>{row(items)};
    };
    std::vector<std::string> first = columnBox();
    for (int i = 1; i <= 50; ++i) {
        const std::vector<std::string> lines = entryRow(i);
        first.insert(first.end(), lines.begin(), lines.end());
    }
    ASSERT_EQ(first.size(), 3u + 49u + 2u); // rows 5 to 58
    const std::vector<std::string> block = carriedForward("        500,00", "           0,00");
    first.insert(first.end(), block.begin(), block.end()); // rows 59 to 61

    std::vector<std::string> second = joined(columnBox(), carriedIn("         500,00", "           0,00"));
    for (int i = 51; i <= 98; ++i)
        second.push_back(entryRow(i).front()); // rows 10 to 57
    const std::vector<std::string> last = joined(
        carriedForward("        980,00", "           0,00"),
        std::vector<std::string>{"", ""}, // rows 61 and 62
        endBlock("        980,00", "           0,00", "          0,00", "         980,00", "        980,00",
                 "         980,00"));
    second.insert(second.end(), last.begin(), last.end());

    const std::string periodRow = period("01/01/2016", "31/12/2016");
    EXPECT_EQ(bytes, reportFile({page(13, kTitle, periodRow, first), page(14, kTitle, periodRow, second)}));
    EXPECT_EQ(ReportBook::storedPages(), 14);
}

TEST_F(OfficialBookTest, ARefusedLockLeavesThePageCounterAndPrintsAllTheSame)
{
    ReportBook::addEntries({{"20160201", "E", 1000, "001", "001", "A", ""}});
    ReportBook::setStoredPages(12);
    const vz::test::OtherStation holder(ReportBook::tablePath(data::SEMPRE06()), table::OpenMode::Shared,
                                        vz::test::OtherStation::recordLock(1));
    ASSERT_TRUE(holder.granted());
    const std::string bytes = run("20160201", "20160229", 12);
    EXPECT_NE(bytes.find("Pagina:  13"), std::string::npos);
    EXPECT_EQ(ReportBook::storedPages(), 12);
}

TEST_F(OfficialBookTest, SumsBalanceOnEveryBook)
{
    // Amounts with cents of every kind, the three types, around the period.
    std::vector<Entry> entries;
    text::Decimal before;
    text::Decimal in;
    text::Decimal out;
    for (int i = 0; i < 300; ++i) {
        const QDate date = QDate(2015, 12, 1).addDays(i % 120);
        const char* type = i % 7 == 0 ? "X" : (i % 3 == 0 ? "S" : "E");
        const std::int64_t cents = 1 + (static_cast<std::int64_t>(i) * 7919) % 99'999'99;
        entries.push_back({date.toString(QStringLiteral("yyyyMMdd")).toStdString(), type, cents, "001", "001", "", ""});
        const text::Decimal value = text::Decimal::fromCents(cents);
        const int sign = type[0] == 'E' ? 1 : type[0] == 'S' ? -1 : 0;
        if (date < QDate(2016, 1, 1))
            before += sign > 0 ? value : sign < 0 ? -value : text::Decimal();
        else if (date <= QDate(2016, 2, 29))
            (sign > 0 ? in : out) += sign != 0 ? value : text::Decimal();
    }
    ReportBook::addEntries(entries);
    run("20160101", "20160229", 0);
    EXPECT_EQ(state_.TSANT, before);
    EXPECT_EQ(state_.ENTRA, in);
    EXPECT_EQ(state_.SAIDA, out);
    EXPECT_EQ(state_.ENTRA + state_.TSANT, state_.SAIDA + state_.SALDO);
}

TEST_F(OfficialBookTest, PeriodCheck)
{
    ReportBook::addEntries({{"20160110", "E", 100, "001", "001", "", ""}, {"20160120", "S", 100, "001", "001", "", ""}});
    book_.open();
    const struct {
        const char* from;
        const char* to;
        bool entries;
    } cases[] = {
        {"20160110", "20160110", true}, {"20160111", "20160119", false}, {"20160120", "20160131", true},
        {"20160121", "20161231", false}, {"20160120", "20160110", false}, {"20150101", "20160109", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodHasEntries(entries::test::day(c.from), entries::test::day(c.to)), c.entries) << c.from << c.to;
}

TEST_F(OfficialBookTest, PageCounterOfAMissingCompanyIsZeroAndNotWritten)
{
    book_.open();
    EXPECT_EQ(seekPageCounter(QStringLiteral("01")), 0);
    ReportBook::setStoredPages(5);
    EXPECT_EQ(seekPageCounter(QStringLiteral("01")), 5);
    EXPECT_EQ(seekPageCounter(QStringLiteral("77")), 0);
    EXPECT_FALSE(storePageCounter(9));
    EXPECT_EQ(ReportBook::storedPages(), 5);
}

} // namespace
} // namespace vz::reports::test
