// The ledger by history text without a screen: the whole report text file of
// one code's entries laid out by hand (the code's filter, the period, the
// balance from zero, a two-row entry, an entry of another type), the end block
// right after a final carried-forward block, and the object path's grid.
#include "reports/ledger.h"

#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "report_book_helper.h"

#include <gtest/gtest.h>

namespace vz::reports::test {
namespace {

const std::string kSeparatorA = ("+----------+--------+----------------------------------------------------------+----------------+----------------+----------------+");
const std::string kSeparatorB = ("+------------------------------------------------------------------------------+----------------+----------------+----------------+");
const std::string kHeads = ("|   DATA   |SEQUENC.|                  H I S T O R I C O                       |     ENTRADA    |      SAIDA     |     SALDO      |");
const std::string kTransporte = ("|                                                                   TRANSPORTE|");
const std::string kATransportar = ("|                                                                 A TRANSPORTAR|");
const std::string kSubTotal = ("|                                                           S U B - T O T A L|");
const std::string kSaldoAtual = ("|                                                         S A L D O  A T U A L|");
const std::string kObjectHeads = ("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");

const std::string kTitle = "Livro Dudud - Razao pelo Historico";
const std::string kFillers = "###############";

std::string periodRow(const std::string& code, const std::string& name)
{
    return row({{1, "Cod:" + code}, {10, padded(name, 30)}, {40, "Periodo de:"}, {51, "01/03/2016"}, {62, "Ate"},
                {66, "31/03/2016"}});
}

std::vector<std::string> endBlock(const std::string& entra, const std::string& saida, const std::string& saldo,
                                  const std::string& total)
{
    return {
        row({{1, kSeparatorB}}),
        row({{1, kSubTotal}, {83, entra}, {97, "|"}, {100, saida}, {114, "|"}, {116, kFillers}, {131, "|"}}),
        row({{1, kSaldoAtual}, {82, kFillers}, {97, "|"}, {99, saldo}, {114, "|"}, {116, kFillers}, {131, "|"}}),
        row({{1, "|"}, {69, "T O T A I S|"}, {83, entra}, {97, "|"}, {100, total}, {114, "|"}, {116, kFillers},
             {131, "|"}}),
        row({{1, kSeparatorB}}),
    };
}

class LedgerTest : public ::testing::Test {
protected:
    std::string run(const QString& code)
    {
        book_.open();
        state_ = startLedger(entries::test::day("20160301"), entries::test::day("20160331"));
        const std::optional<QString> file = writeLedger(state_, code);
        EXPECT_TRUE(file.has_value());
        return file ? book_.fileBytes(*file) : std::string();
    }

    ReportBook book_;
    BookState state_;
};

TEST_F(LedgerTest, OneCodesEntriesFromAZeroBalance)
{
    ReportBook::addEntries({
        {"20160301", "E", 100000, "001", "001", "VENDA A VISTA", ""},
        {"20160302", "S", 2500, "002", "001", "OUTRO CODIGO", ""},
        {"20160303", "S", 30000, "001", "001", "", "NOTA 123"},
        {"20160228", "E", 999, "001", "001", "ANTES DO PERIODO", ""},
        {"20160310", "X", 500, "001", "001", "AJUSTE", ""},
        {"20160401", "E", 700, "001", "001", "DEPOIS", ""},
    });
    const std::vector<std::string> rows{
        row({{1, kSeparatorA}}),
        row({{1, kHeads}}),
        row({{1, kSeparatorA}}),
        row({{1, "|"}, {2, "01/03/2016"}, {12, "|"}, {14, "000001"}, {21, "|"}, {22, padded("VENDA A VISTA", 30)},
             {80, "|"}, {83, "      1.000,00"}, {97, "|"}, {114, "|"}, {116, "       1.000,00"}, {131, "|"}}),
        row({{1, "|"}, {2, "03/03/2016"}, {12, "|"}, {14, "000002"}, {21, "|"}, {97, "|"}, {114, "|"}, {131, "|"}}),
        row({{1, "|"}, {12, "|"}, {21, "|"}, {22, padded("NOTA 123", 57)}, {80, "|"}, {97, "|"},
             {100, "        300,00"}, {114, "|"}, {116, "         700,00"}, {131, "|"}}),
        row({{1, "|"}, {2, "10/03/2016"}, {12, "|"}, {14, "000003"}, {21, "|"}, {22, padded("AJUSTE", 30)}, {80, "|"},
             {116, "         700,00"}, {131, "|"}}),
    };
    std::vector<std::string> body = rows;
    for (const std::string& r : endBlock("      1.000,00", "        300,00", "         700,00", "      1.000,00"))
        body.push_back(r);
    EXPECT_EQ(run(QStringLiteral("001")),
              reportFile({page(1, kTitle, periodRow("001", "VENDAS A VISTA"), body)}));
    EXPECT_TRUE((state_.ENTRA + state_.TSANT) == (state_.SAIDA + state_.SALDO));
}

TEST_F(LedgerTest, AFinalCarriedForwardBlockIsFollowedByTheEndBlock)
{
    // 50 one-row entries: rows 8 to 57, the last one carried forward on rows 58 to 60.
    std::vector<Entry> entries;
    for (int n = 0; n < 50; ++n)
        entries.push_back({"20160315", "E", 100, "001", "001", "", ""});
    ReportBook::addEntries(entries);
    const std::string bytes = run(QStringLiteral("001"));
    std::vector<std::string> body{row({{1, kSeparatorA}}), row({{1, kHeads}}), row({{1, kSeparatorA}})};
    const auto right = [](const std::string& text, std::size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    for (int n = 1; n <= 50; ++n)
        body.push_back(row({{1, "|"}, {2, "15/03/2016"}, {12, "|"},
                            {14, QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')).toStdString()}, {21, "|"},
                            {83, right("1,00", 14)}, {97, "|"}, {114, "|"}, {116, right(std::to_string(n) + ",00", 15)},
                            {131, "|"}}));
    body.push_back(row({{1, kSeparatorB}}));
    body.push_back(row({{1, kATransportar}, {83, "         50,00"}, {97, "|"}, {100, "          0,00"}, {114, "|"},
                        {116, "          50,00"}, {131, "|"}}));
    body.push_back(row({{1, kSeparatorB}}));
    body.push_back("");
    body.push_back("");
    for (const std::string& r : endBlock("         50,00", "          0,00", "          50,00", "         50,00"))
        body.push_back(r);
    EXPECT_EQ(bytes, reportFile({page(1, kTitle, periodRow("001", "VENDAS A VISTA"), body)}));
}

TEST_F(LedgerTest, ACodeWithoutEntriesInThePeriodWritesOnlyItsEndBlockFromRow66)
{
    ReportBook::addEntries({{"20160301", "E", 100000, "002", "001", "", ""}});
    // No page begins: no header and no pitch codes before the block.
    std::string expected;
    for (int r = 0; r < 66; ++r)
        expected += "\r\n";
    const std::vector<std::string> block = endBlock("          0,00", "          0,00", "           0,00", "          0,00");
    for (std::size_t i = 0; i < block.size(); ++i)
        expected += (i ? "\r\n" : "") + block[i];
    EXPECT_EQ(run(QStringLiteral("001")), expected + "\x12\x0c");
}

TEST_F(LedgerTest, TheObjectPathHeadsRow7AndEndsFromRow59)
{
    ReportBook::addEntries({{"20160301", "S", 12345, "001", "001", "PAGO", "SEGUNDA LINHA"}});
    const QString pdf = QString::fromStdString((book_.root() / "ledger.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 600});
    book_.open();
    state_ = startLedger(entries::test::day("20160301"), entries::test::day("20160331"));
    print::TPrinter prn(QString::fromStdString(kTitle));
    ASSERT_TRUE(drawLedger(prn, state_, QStringLiteral("001")));
    std::vector<std::pair<int, int>> where;
    std::vector<QString> texts;
    for (const print::PlacedText& t : prn.placed()) {
        if (t.text.startsWith(u'_'))
            continue;
        where.emplace_back(t.row, t.column);
        texts.push_back(t.text);
    }
    const std::vector<std::pair<int, int>> expectedWhere{
        {1, 1}, {1, 55}, {2, 55}, {5, 1}, {5, 10}, {3, 1}, {4, 1}, {5, 60}, {7, 1},
        {8, 2}, {8, 14}, {8, 23}, {9, 23}, {9, 103}, {9, 119},
        {60, 72}, {60, 87}, {60, 103}, {60, 119}, {61, 72}, {61, 87}, {61, 103}, {61, 119},
        {62, 72}, {62, 87}, {62, 103}, {62, 119}};
    EXPECT_EQ(where, expectedWhere);
    EXPECT_EQ(texts[4], QStringLiteral("VENDAS A VISTA").leftJustified(30));
    EXPECT_EQ(texts[7], QStringLiteral("Periodo de:01/03/2016 Até 31/03/2016"));
    EXPECT_EQ(texts[12], QStringLiteral("SEGUNDA LINHA").leftJustified(60));
    EXPECT_EQ(texts[14], QStringLiteral("       -123,45"));
}

} // namespace
} // namespace vz::reports::test
