#include "platform/print/print_script.h"
#include "reports/check_copy.h"
#include "reports/official_book.h"
#include "report_book_helper.h"
#include "session/sessao.h"

#include <gtest/gtest.h>

namespace vz::reports::test {
namespace {

using print::PlacedText;
using print::PrinterFont;

// The official book drawn on a printer of 1200 dots per inch: every text of
// its page with its font, row and column.
TEST(OfficialBookObjectTest, APageOnTheGrid)
{
    ReportBook book;
    ReportBook::addEntries({
        {"20160110", "S", 123450, "001", "001", "", ""},
        {"20160201", "E", 150025, "001", "001", "NOTA 12", "COMPLEMENTO"},
        {"20160201", "S", 5000, "002", "001", "", ""},
        {"20160205", "X", 700, "001", "001", "", ""},
    });
    const QString pdf = QString::fromStdString((book.root() / "pages.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 1200});
    book.open();
    BookState state = startOfficialBook(entries::test::day("20160201"), entries::test::day("20160229"), 12);
    print::TPrinter prn(QStringLiteral("Livro Dudud - Oficial"));
    ASSERT_TRUE(drawOfficialBook(prn, state));
    EXPECT_EQ(session::Sessao::NTAM.integer(), 48);

    const PrinterFont title{QStringLiteral("Britannic Bold"), 12, 51};
    const PrinterFont heading{QStringLiteral("Times New Roman"), 12, 49};
    const PrinterFont period{QStringLiteral("Arial"), 12, 48};
    const PrinterFont body{QStringLiteral("Courier New"), 12, 48};
    const QString rule(prn.nHorzRes(), u'_');
    const QString name = QString::fromStdString(companyName());
    const QString heads = QStringLiteral(" DATA    SEQUENC.                    H I S T O R I C O                                                     ENTRADA          SAIDA ");
    const QString fill = QStringLiteral("#############");
    const std::vector<PlacedText> expected{
        {1, title, 1, 4, name},
        {1, heading, 1, 55, QStringLiteral("Página:  13")},
        {1, heading, 3, 4, QStringLiteral("Vazezar Edura Duvav")},
        {1, heading, 4, 4, QStringLiteral("Livro Dudud - Oficial")},
        {1, period, 4, 60, QStringLiteral("Periodo de:01/02/2016 Até 29/02/2016")},
        {1, body, 4, 4, rule},
        {1, body, 5, 4, heads},
        {1, body, 5, 4, rule},
        // The opening balance is not 0: the first page carries in zero sums.
        {1, body, 6, 66, QStringLiteral("TRANSPORTE")},
        {1, body, 6, 103, QStringLiteral("          0,00")},
        {1, body, 6, 119, QStringLiteral("          0,00")},
        {1, body, 6, 4, rule},
        {1, body, 7, 4, QStringLiteral("01/02/2016")},
        {1, body, 7, 15, QStringLiteral("000001")},
        {1, body, 7, 22, QStringLiteral("VENDAS A VISTA                ")},
        {1, body, 7, 53, QStringLiteral("NOTA 12                       ")},
        {1, body, 8, 23, QStringLiteral("COMPLEMENTO") + QString(49, u' ')},
        {1, body, 8, 103, QStringLiteral("      1.500,25")},
        {1, body, 9, 4, QStringLiteral("01/02/2016")},
        {1, body, 9, 15, QStringLiteral("000002")},
        {1, body, 9, 22, QStringLiteral("PAGAMENTO FORNECEDOR          ")},
        {1, body, 9, 119, QStringLiteral("         50,00")},
        {1, body, 10, 4, QStringLiteral("05/02/2016")},
        {1, body, 10, 15, QStringLiteral("000003")},
        {1, body, 10, 22, QStringLiteral("VENDAS A VISTA                ")},
        // The end block at the foot of the page.
        {1, body, 58, 4, rule},
        {1, body, 59, 87, QStringLiteral("SUB TOTAIS")},
        {1, body, 59, 103, QStringLiteral("      1.500,25")},
        {1, body, 59, 119, QStringLiteral("         50,00")},
        {1, body, 60, 87, QStringLiteral("SALDO ANTERIOR")},
        {1, body, 60, 103, QStringLiteral("     -1.234,50")},
        {1, body, 60, 119, fill},
        {1, body, 61, 87, QStringLiteral("SALDO ATUAL")},
        {1, body, 61, 103, fill},
        {1, body, 61, 119, QStringLiteral("        215,75")},
        {1, body, 62, 87, QStringLiteral("T O T A I S")},
        {1, body, 62, 103, QStringLiteral("        265,75")},
        {1, body, 62, 119, QStringLiteral("        265,75")},
        {1, body, 62, 4, rule},
    };
    EXPECT_EQ(prn.placed(), expected);
    EXPECT_EQ(state.TPAG, 13);
}

// The check copy on the same printer: its own header item, the opening
// balance line, the balance after each entry and its four-row end block.
TEST(CheckCopyObjectTest, APageOnTheGrid)
{
    ReportBook book;
    ReportBook::addEntries({
        {"20160110", "E", 123450, "001", "001", "", ""},
        {"20160201", "S", 3450, "002", "001", "", "PAGO"},
    });
    const QString pdf = QString::fromStdString((book.root() / "pages.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 1200});
    book.open();
    BookState state = startCheckCopy(entries::test::day("20160201"), entries::test::day("20160229"));
    print::TPrinter prn(QStringLiteral("Livro Dudud - Conferencia"));
    ASSERT_TRUE(drawCheckCopy(prn, state));

    const PrinterFont title{QStringLiteral("Britannic Bold"), 12, 38};
    const PrinterFont heading{QStringLiteral("Times New Roman"), 12, 36};
    const PrinterFont period{QStringLiteral("Arial"), 12, 35};
    const PrinterFont body{QStringLiteral("Courier New"), 12, 35};
    const QString rule(prn.nHorzRes(), u'_');
    const QString heads = QStringLiteral("    DATA    SEQUENC.                    H I S T O R I C O                                ENTRADA           SAIDA           SALDO");
    const QString fill = QStringLiteral("#############");
    const std::vector<PlacedText> expected{
        {1, title, 1, 1, QString::fromStdString(companyName())},
        {1, heading, 1, 55, QStringLiteral("Página:   1")},
        {1, heading, 2, 55, QStringLiteral("Data:02/05/2016")},
        {1, heading, 3, 1, QStringLiteral("Vazezar Edura Duvav")},
        {1, heading, 4, 1, QStringLiteral("Livro Dudud - Conferencia")},
        {1, period, 4, 60, QStringLiteral("Periodo de:01/02/2016 Até 29/02/2016")},
        {1, body, 4, 1, rule},
        {1, body, 5, 1, heads},
        {1, body, 5, 1, rule},
        {1, body, 6, 66, QStringLiteral("SALDO ANTERIOR")},
        {1, body, 6, 87, QStringLiteral("          0,00")},
        {1, body, 6, 103, QStringLiteral("          0,00")},
        {1, body, 6, 119, QStringLiteral("      1.234,50")},
        {1, body, 6, 1, rule},
        {1, body, 7, 2, QStringLiteral("01/02/2016")},
        {1, body, 7, 14, QStringLiteral("000001")},
        {1, body, 7, 22, QStringLiteral("PAGAMENTO FORNECEDOR          ")},
        {1, body, 8, 23, QStringLiteral("PAGO") + QString(56, u' ')},
        {1, body, 8, 103, QStringLiteral("         34,50")},
        {1, body, 8, 119, QStringLiteral("      1.200,00")},
        {1, body, 58, 1, rule},
        {1, body, 59, 72, QStringLiteral("SUB TOTAIS")},
        {1, body, 59, 87, QStringLiteral("          0,00")},
        {1, body, 59, 103, QStringLiteral("         34,50")},
        {1, body, 59, 119, fill},
        {1, body, 60, 72, QStringLiteral("SALDO ATUAL")},
        {1, body, 60, 87, QStringLiteral("###############")},
        {1, body, 60, 103, QStringLiteral("      1.200,00")},
        {1, body, 60, 119, fill},
        {1, body, 61, 72, QStringLiteral("T O T A I S")},
        {1, body, 61, 87, QStringLiteral("      1.234,50")},
        {1, body, 61, 103, QStringLiteral("      1.234,50")},
        {1, body, 61, 119, fill},
        {1, body, 61, 1, rule},
    };
    EXPECT_EQ(prn.placed(), expected);
    EXPECT_EQ(session::Sessao::NTAM.integer(), 35);
}

} // namespace
} // namespace vz::reports::test
