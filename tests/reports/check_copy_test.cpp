#include "reports/check_copy.h"

#include "platform/table/engine.h"
#include "report_book_helper.h"

#include <gtest/gtest.h>

namespace vz::reports::test {
namespace {

const std::string kTitle = "Livro Dudud - Conferencia";
const std::string kBoxRule = "+----------+--------+-----------------------------------------------------------+----------------+----------------+----------------+";
const std::string kBoxHeads = "|   DATA   |SEQUENC.|                  H I S T O R I C O                        |     ENTRADA    |      SAIDA     |     SALDO      |";
const std::string kRule = "+-------------------------------------------------------------------------------+----------------+----------------+----------------+";

std::string label(const std::string& text) { return "|" + std::string(79 - text.size(), ' ') + text + "|"; }

// A carried line: ENTRA, SAIDA and SALDO.
std::string carried(const std::string& text, const std::string& entra, const std::string& saida,
                    const std::string& saldo)
{
    return row({{0, label(text)}, {83, entra}, {97, "|"}, {100, saida}, {114, "|"}, {118, saldo}, {131, "|"}});
}

std::vector<std::string> endBlock(const std::string& entra, const std::string& saida, const std::string& saldo,
                                  const std::string& total)
{
    const std::string fillers = "###############";
    return {
        kRule,
        row({{0, label("S U B - T O T A L")}, {83, entra}, {97, "|"}, {100, saida}, {114, "|"}, {116, fillers}, {131, "|"}}),
        row({{0, label("S A L D O  A T U A L")}, {82, fillers}, {97, "|"}, {100, saldo}, {114, "|"}, {116, fillers},
             {131, "|"}}),
        row({{0, label("T O T A I S")}, {83, total}, {97, "|"}, {100, total}, {114, "|"}, {116, fillers}, {131, "|"}}),
        kRule,
    };
}

class CheckCopyTest : public ::testing::Test {
protected:
    std::string run(const std::string& from, const std::string& to)
    {
        book_.open();
        state_ = startCheckCopy(entries::test::day(from), entries::test::day(to));
        const std::optional<QString> file = writeCheckCopy(state_);
        EXPECT_TRUE(file.has_value());
        return file ? book_.fileBytes(*file) : std::string();
    }

    ReportBook book_;
    BookState state_;
};

TEST_F(CheckCopyTest, FirstPageOpensWithTheOpeningBalanceAndEveryEntryShowsTheBalance)
{
    ReportBook::setStoredPages(40);
    ReportBook::addEntries({
        {"20160110", "E", 123450, "001", "001", "", ""},
        {"20160201", "E", 10000, "001", "001", "RECEBIMENTO", ""},
        {"20160202", "S", 3450, "002", "001", "", "PAGO EM DINHEIRO"},
        {"20160203", "X", 500, "001", "001", "OUTRO", ""},
    });
    const std::string bytes = run("20160201", "20160229");

    std::vector<std::string> rows{
        kBoxRule,
        kBoxHeads,
        kBoxRule,
        carried("SALDO ANTERIOR", "         0,00", "         0,00", "     1.234,50"),
        kRule,
        row({{0, "|"}, {1, "01/02/2016"}, {11, "|"}, {12, "000001"}, {20, "|"}, {21, padded("VENDAS A VISTA", 30)},
             {51, padded("RECEBIMENTO", 29)}, {80, "|"}, {83, "       100,00"}, {97, "|"}, {114, "|"},
             {117, "      1.334,50"}, {131, "|"}}),
        row({{0, "|"}, {1, "02/02/2016"}, {11, "|"}, {12, "000002"}, {20, "|"}, {21, padded("PAGAMENTO FORNECEDOR", 30)},
             {80, "|"}, {97, "|"}, {114, "|"}, {131, "|"}}),
        row({{0, "|"}, {11, "|"}, {20, "|"}, {21, padded("PAGO EM DINHEIRO", 58)}, {80, "|"}, {97, "|"},
             {100, "        34,50"}, {114, "|"}, {117, "      1.300,00"}, {131, "|"}}),
        // Another type: no amount, the balance repeated.
        row({{0, "|"}, {1, "03/02/2016"}, {11, "|"}, {12, "000003"}, {20, "|"}, {21, padded("VENDAS A VISTA", 30)},
             {51, padded("OUTRO", 29)}, {80, "|"}, {117, "      1.300,00"}, {131, "|"}}),
    };
    const std::vector<std::string> end = endBlock("       100,00", "        34,50", "     1.300,00", "     1.334,50");
    rows.insert(rows.end(), end.begin(), end.end());
    const std::string period = row({{40, "Periodo de:"}, {51, "01/02/2016"}, {62, "Ate"}, {66, "29/02/2016"}});
    EXPECT_EQ(bytes, reportFile({page(1, kTitle, period, rows)}));
    EXPECT_EQ(ReportBook::storedPages(), 40); // the check copy writes nothing
}

TEST_F(CheckCopyTest, WithoutOpeningBalanceTheFirstPageStartsWithTheEntriesAndLaterPagesCarryIn)
{
    std::vector<Entry> entries;
    for (int i = 1; i <= 51; ++i)
        entries.push_back({"20160301", "E", 100, "001", "001", "", ""});
    ReportBook::addEntries(entries);
    const std::string bytes = run("20160301", "20160301");

    const auto entryRow = [](int i) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "%06d", i);
        std::string balance = std::to_string(i) + ",00";
        balance.insert(0, 14 - balance.size(), ' ');
        return row({{0, "|"}, {1, "01/03/2016"}, {11, "|"}, {12, seq}, {20, "|"}, {21, padded("VENDAS A VISTA", 30)},
                    {80, "|"}, {83, "         1,00"}, {97, "|"}, {114, "|"}, {117, balance}, {131, "|"}});
    };
    std::vector<std::string> first{kBoxRule, kBoxHeads, kBoxRule};
    for (int i = 1; i <= 50; ++i)
        first.push_back(entryRow(i)); // rows 8 to 57
    first.insert(first.end(), {kRule, carried("A TRANSPORTAR", "        50,00", "         0,00", "        50,00"), kRule});
    std::vector<std::string> second{kBoxRule, kBoxHeads, kBoxRule,
                                    carried("TRANSPORTE", "        50,00", "         0,00", "        50,00"), kRule,
                                    entryRow(51)};
    const std::vector<std::string> end = endBlock("        51,00", "         0,00", "        51,00", "        51,00");
    second.insert(second.end(), end.begin(), end.end());
    const std::string period = row({{40, "Periodo de:"}, {51, "01/03/2016"}, {62, "Ate"}, {66, "01/03/2016"}});
    EXPECT_EQ(bytes, reportFile({page(1, kTitle, period, first), page(2, kTitle, period, second)}));
}

TEST_F(CheckCopyTest, ObjectPathFontWidth)
{
    const struct {
        int dpi;
        int ntam;
    } cases[] = {{72, 18}, {300, 18}, {301, 35}, {600, 35}, {1200, 35}};
    for (const auto& c : cases)
        EXPECT_EQ(checkCopyFontWidth(c.dpi), c.ntam) << c.dpi;
}

} // namespace
} // namespace vz::reports::test
