// The term pages without a screen: the whole report text file of a company's
// opening and closing terms, laid out by hand from their rows and columns, the
// numbers of the order and of the last page, the empty date, a missing
// company; and the object path's own lines on the grid.
#include "platform/print/print_script.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "reports/caixarte_pages.h"
#include "report_job/report_job.h"
#include "session/sessao.h"
#include "support/shared_registers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace vz::reports {

using session::Sessao;
namespace {

using registers::test::SharedRegisters;

std::string fileBytes(const QString& name)
{
    std::ifstream in(name.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// The rows 0 to 47 of a page, each text at its column.
std::string page(const std::map<int, std::pair<int, std::string>>& lines)
{
    std::string out;
    for (int row = 0; row <= 47; ++row) {
        if (row)
            out += "\r\n";
        if (const auto it = lines.find(row); it != lines.end())
            out += std::string(it->second.first, ' ') + it->second.second;
    }
    return out;
}

const std::string kName = padded("CASA DAS FERRAGENS LTDA", 50);
const std::string kStreet = padded("AV. BRASIL 1500", 40);
const std::string kDistrict = padded("JARDIM AM\x90RICA", 40); // E acute in code page 850

std::map<int, std::pair<int, std::string>> openingTerm(const std::string& order, const std::string& pages,
                                                        const std::string& date)
{
    return {
        {2, {65, "Pagina:001"}},
        {6, {5, "                 LIVRO DUDUD(Lei No.8.981/95 Art.45 par.un.)"}},
        {8, {5, "                             Nr. de Ordem:" + order}},
        {10, {5, "                     T E R M O   D E   A B E R T U R A"}},
        {12, {5, "          Contem este livro " + pages + ",folhas numeradas  eletronicamente  por "}},
        {14, {5, "processamento de dados seguidamente do Nr.001 ao Nr." + pages + " e servira para "}},
        {16, {5, "o lancamento dos pagamentos e recebimentos do contribuinte abaixo:"}},
        {18, {5, kName}},
        {20, {5, kStreet}},
        {22, {5, kDistrict}},
        {24, {5, "CAMPINAS - SP"}},
        {26, {5, "CNPJ Nr.12345678000195"}},
        {28, {5, "I.Estadual Nr.123456789"}},
        {31, {5, "         * Este sistema de livro caixa nao permite a emissao "}},
        {32, {5, "           de lancamento sem o previo registro"}},
        {38, {37, "CAMPINAS - SP " + date}},
        {45, {5, "------------------------------------   ------------------------------------"}},
        {46, {5, "    Assinatura do contabilista             Assinatura do contribuinte "}},
        {47, {5, "    habilitado e numero do CRC             ou seu representante legal"}},
    };
}

std::map<int, std::pair<int, std::string>> closingTerm(const std::string& order, const std::string& pages,
                                                        const std::string& pageLine, const std::string& date)
{
    auto lines = openingTerm(order, pages, "");
    lines[2] = {65, "Pagina:" + pageLine};
    lines[10] = {5, "                     T E R M O   D E   E N C E R R A M E N T O"};
    lines[12] = {5, "          Contem este livro " + pages + ",folhas  numeradas  eletronicamente  por "};
    lines[14] = {5, "processamento de dados seguidamente do Nr.001 ao Nr." + pages + "  e servira para "};
    lines[28] = {5, "I.ESTADUAL Nr.123456789"};
    lines[38] = {37, "CAMPINAS - SP - " + date};
    return lines;
}

class TermPagesTest : public ::testing::Test {
protected:
    TermPagesTest()
    {
        Sessao::reset();
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "03"},
                                                {"RASOEMP", "CASA DAS FERRAGENS LTDA"},
                                                {"END1EMP", "AV. BRASIL 1500"},
                                                {"BAI1EMP", QStringLiteral("JARDIM AMÉRICA")},
                                                {"MUN1EMP", "  CAMPINAS"},
                                                {"SIU1EMP", "SP"},
                                                {"CGC1EMP", "12345678000195"},
                                                {"INE1EMP", "123456789"}});
    }
    ~TermPagesTest() override { table::closeAll(); }

    std::string termsText(const QString& number, const TermValues& values)
    {
        table::WorkArea& emp = SharedRegisters::open(data::SEMPRE06());
        EXPECT_TRUE(report_job::writeReportText([&](print::TDosPrn& prn) { writeTerms(prn, emp, number, values); }));
        return fileBytes(Sessao::CFILE.get());
    }

    SharedRegisters registers_;
};

text::Date day(int y, int m, int d) { return *text::Date::fromYmd(y, m, d); }

TEST_F(TermPagesTest, OrderTwoOf150Pages)
{
    const std::string expected = page(openingTerm("002", "150", "02/01/2026")) + "\x0c"
                                 + page(closingTerm("002", "150", "150", "31/12/2026")) + "\x12\x0c";
    EXPECT_EQ(termsText("03", {2, 150, day(2026, 1, 2), day(2026, 12, 31)}), expected);
}

TEST_F(TermPagesTest, FiftyPagesAndEmptyDates)
{
    const std::string expected = page(openingTerm("000", "050", "  /  /    ")) + "\x0c"
                                 + page(closingTerm("000", "050", " 50", "  /  /    ")) + "\x12\x0c";
    EXPECT_EQ(termsText("03", {0, 50, text::Date(), text::Date()}), expected);
}

// A book past page 999: the page count with as many digits as it needs, at least three.
TEST_F(TermPagesTest, ABookOfMoreThan999Pages)
{
    struct Case {
        int pages;
        std::string shown;
    };
    for (const Case& c : {Case{999, "999"}, Case{1000, "1000"}, Case{3735, "3735"}, Case{99999, "99999"},
                          Case{100000, "100000"}}) {
        const std::string expected = page(openingTerm("001", c.shown, "02/01/2026")) + "\x0c"
                                     + page(closingTerm("001", c.shown, c.shown, "31/12/2026")) + "\x12\x0c";
        EXPECT_EQ(termsText("03", {1, c.pages, day(2026, 1, 2), day(2026, 12, 31)}), expected) << c.pages;
        table::closeAll();
    }
}

TEST_F(TermPagesTest, AMissingCompanyHasNoPage)
{
    EXPECT_EQ(termsText("09", {1, 10, day(2026, 1, 2), day(2026, 12, 31)}), "\x12\x0c");
}

TEST_F(TermPagesTest, TheObjectPathSpellsItsOwnLines)
{
    const QString pdf = QString::fromStdString((registers_.root() / "terms.pdf").string());
    print::PrintScript printers(print::PrinterDevice{{}, {}, pdf, pdf, 600});
    table::WorkArea& emp = SharedRegisters::open(data::SEMPRE06());
    print::TPrinter prn(QStringLiteral(" "));
    drawTerms(prn, emp, QStringLiteral("03"), {7, 80, day(2026, 1, 2), day(2026, 12, 31)});
    std::map<std::pair<int, int>, QString> byPageAndRow;
    for (const print::PlacedText& t : prn.placed()) {
        EXPECT_EQ(t.font, (print::PrinterFont{QStringLiteral("Courier"), 12, 0}));
        byPageAndRow[{t.page, t.row}] = QString::number(t.column) + u'|' + t.text;
    }
    auto at = [&byPageAndRow](int page, int row) { return byPageAndRow[std::make_pair(page, row)]; };
    EXPECT_EQ(prn.placed().size(), 38u);
    EXPECT_EQ(at(1, 8), QStringLiteral("5|                             Nº de Ordem:007"));
    EXPECT_EQ(at(1, 9), QStringLiteral("5|                     T E R M O   D E   A B E R T U R A"));
    EXPECT_EQ(at(1, 12),
              QStringLiteral("5|          Contem este livro080,folhas  numeradas  eletronicamente  por "));
    EXPECT_EQ(at(1, 14),
              QStringLiteral("5|processamento de dados seguidamente do Nr. 001 ao Nr.080e servira para "));
    EXPECT_EQ(at(1, 28), QStringLiteral("5|I.ESTADUAL Nr.123456789"));
    EXPECT_EQ(at(2, 2), QStringLiteral("65|Pagina: 80"));
    EXPECT_EQ(at(2, 8), QStringLiteral("5|                                         Nº de Ordem:007"));
    EXPECT_EQ(at(2, 9), QStringLiteral("5|                     T E R M O   D E   E N C E R R A M E N T O"));
    EXPECT_EQ(at(2, 12),
              QStringLiteral("5|          Contem este livro 080,folhas  numeradas  eletronicamente  por "));
    EXPECT_EQ(at(2, 28), QStringLiteral("5|I.ESTADUAL Nr:123456789"));
    EXPECT_EQ(at(2, 38), QStringLiteral("37|CAMPINAS - SP - 31/12/2026"));
}

} // namespace
} // namespace vz::reports
