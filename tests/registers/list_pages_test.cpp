// The register lists without a screen: the whole report text file of each list
// compared byte for byte with pages laid out by hand from the rows and columns
// of the lists (orders, page breaks, the closing rule), and the object path's
// grid positions through the printer object's record of placed texts.
#include "register_test_helper.h"

#include "platform/os/clock.h"
#include "platform/print/print_script.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "registers/list_pages.h"
#include "registers/list_reports.h"
#include "registers/lookup.h"
#include "session/sessao.h"
#include "support/shared_registers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vz::registers {

using session::Sessao;
namespace {

using namespace std::string_literals;
using test::SharedRegisters;

// Lists accounts, histories and companies through writeListText and compares the whole file named
// by Sessao::CFILE with bytes built by hand. Each register is first opened in the order the test
// picks. A second fixture calls drawCodedList and drawCompanyList on a print::TPrinter and
// compares the texts it records with their page, font, row and column. The helpers rebuild rows:
// rows joins lines with CR LF, so each page begins by finishing the previous row, and no line end
// comes before the page-end byte. The fixture fixes the session's company names and the clock
// before each test and closes tables and restores real time after it.
std::string fileBytes(const QString& name)
{
    std::ifstream in(name.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A row of the report text file: `column` blanks, then the text.
std::string at(int column, const std::string& text) { return std::string(column, ' ') + text; }
std::string dashes(int n) { return std::string(n, '-'); }
// Lines joined by CR LF (the first line is the page's row 0 or the rest of the
// previous page's last row).
std::string rows(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\r\n" : "") + lines[i];
    return out;
}
// Expects the text to be no longer than width.
std::string padded(const std::string& text, int width) { return text + std::string(width - text.size(), ' '); }

const std::string kCompany = padded("EMPRESA DEMONSTRACAO", 50); // the seed company, as stored

// Rows 1 to 7 of an account or history page: CABE_MAT after byte 18 on row 0
// (the first page) or at the end of the previous page.
std::string codedHeader(const std::string& title, const std::string& page)
{
    // Eight lines are joined. They are byte 18 as the tail of row 0, the company followed by byte
    // 15, a name line with "Pagina:" after 85 blanks, the title, a blank line, a rule, the column
    // heading and a rule. page comes already right-justified in four characters.
    return rows({"\x12", " " + kCompany + "\x0f", " Vazezar Edura Duvav" + at(85, "Pagina:" + page), " " + title, "",
                 at(1, dashes(78)), " CODIGO DESCRICAO", at(1, dashes(78))});
}

class ListPagesTest : public ::testing::Test {
protected:
    // Each test starts from a reset session with fixed company names and a fixed clock, so the
    // company header's Data field is predictable.
    ListPagesTest()
    {
        Sessao::reset();
        Sessao::VRASOEMP.set(QString::fromStdString(kCompany));
        Sessao::SRASOEMP.set(QStringLiteral("ESCRITORIO MODELO S/C"));
        os::clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)));
    }
    ~ListPagesTest() override
    {
        // Closes the tables and restores real time so neither state leaks into later tests.
        table::closeAll();
        os::clock::useRealTime();
    }

    // The list's text path on its register opened in `order`: the report text file.
    std::string listText(RegisterList list, const data::TableDef& def, int order)
    {
        // Tables are closed first so only this register is open, in the chosen focus order, when
        // the list is written.
        table::closeAll();
        SharedRegisters::open(def).ordSetFocus(order);
        EXPECT_TRUE(writeListText(list));
        // The list writes to the file named by Sessao::CFILE, which is read back in full.
        return fileBytes(Sessao::CFILE.get());
    }

    // Shared registers for the tests; the object fixture also puts its PDF under their root.
    SharedRegisters registers_;
};

// Order 1 sorts by code (001, 007, 010). Order 2 sorts by name: BANCO, CONTAS, then the A-acute
// entry last. The body starts with a blank row and ends with the dashed rule and byte 12.
TEST_F(ListPagesTest, AccountsByCodeOrByNameEndWithTheRule)
{
    SharedRegisters::add(data::CONTAS(), {{"CODICON", "010"}, {"NOMECON", "BANCO DO POVO"}});
    SharedRegisters::add(data::CONTAS(), {{"CODICON", "007"}, {"NOMECON", "ÁGUA E LUZ"}});
    const std::string first = " 001  CONTAS DIVERSAS";
    const std::string bank = " 010  BANCO DO POVO";
    const std::string water = " 007  \xb5GUA E LUZ"; // A acute in code page 850
    // The page number is right-justified in four characters.
    const std::string head = codedHeader("Contas", "   1");
    EXPECT_EQ(listText(RegisterList::Accounts, data::CONTAS(), 1),
              head + rows({"", first, water, bank, at(1, dashes(78))}) + "\x0c");
    EXPECT_EQ(listText(RegisterList::Accounts, data::CONTAS(), 2),
              head + rows({"", bank, first, water, at(1, dashes(78))}) + "\x0c");
}

// Sixty accounts: page 1 holds 53 of them on rows 8 to 60, and the remaining 7 fill rows 8 to 14
// of page 2, with the rule on row 15.
TEST_F(ListPagesTest, SixtyAccountsMakeAPageOf53AndOneOf7)
{
    SharedRegisters::empty(data::CONTAS());
    std::vector<std::string> lines;
    for (int n = 1; n <= 60; ++n) {
        // Three-digit zero-padded codes keep code order equal to insertion order.
        const std::string code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).toStdString();
        SharedRegisters::add(data::CONTAS(), {{"CODICON", QString::fromStdString(code)},
                                              {"NOMECON", QStringLiteral("CONTA %1").arg(n)}});
        lines.push_back(" " + code + "  CONTA " + std::to_string(n));
    }
    std::vector<std::string> page1{""};
    page1.insert(page1.end(), lines.begin(), lines.begin() + 53); // rows 8 to 60
    std::vector<std::string> page2{""};
    page2.insert(page2.end(), lines.begin() + 53, lines.end()); // rows 8 to 14
    page2.push_back(at(1, dashes(78)));                         // row 15
    // The second header's byte 18 stands on the first page, before its 12.
    const std::string expected = codedHeader("Contas", "   1") + rows(page1) + "\x12\x0c"
                                 + codedHeader("Contas", "   2").substr(1) + rows(page2) + "\x0c";
    EXPECT_EQ(listText(RegisterList::Accounts, data::CONTAS(), 1), expected);
}

TEST_F(ListPagesTest, HistoryTextsCarryTheirTypeAtColumn56)
{
    SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "020"}, {"NOMEHIS", "ALUGUEL"}, {"TIPOMOV", "S"}});
    SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "005"}, {"NOMEHIS", "VENDAS A VISTA"}, {"TIPOMOV", "E"}});
    const std::string expected = codedHeader("Hist\xa2rico Padr\xc6o", "   1")
                                 + rows({"", " 005  VENDAS A VISTA" + at(56 - 20, "E"),
                                         " 020  ALUGUEL" + at(56 - 13, "S"), at(1, dashes(78))})
                                 + "\x0c";
    EXPECT_EQ(listText(RegisterList::Histories, data::HISTORIC(), 1), expected);
}

TEST_F(ListPagesTest, AnEmptyRegisterPrintsOnlyItsRuleAtRow66)
{
    SharedRegisters::empty(data::CONTAS());
    // With no rows and no header, 67 empty lines joined give 66 CR LF pairs, so the rule lands on
    // row 66, followed by byte 12.
    EXPECT_EQ(listText(RegisterList::Accounts, data::CONTAS(), 1),
              rows(std::vector<std::string>(67, "")) + at(1, dashes(78)) + "\x0c");
}

// The company list's page header and its seven rows per company.
std::string companyHeader(const std::string& page)
{
    // The office name line is 22 characters before byte 15, so 33 blanks put "Pagina:" at column
    // 55 if byte 15 is not counted. "Data:" also starts at 55, and a 130-dash rule closes the
    // header.
    return rows({"\x12", " ESCRITORIO MODELO S/C\x0f" + at(55 - 22, "Pagina:" + page), at(55, "Data:14/12/2026"),
                 "  Vazezar Edura Duvav", "  Cadastro de Empresas", at(1, dashes(130))});
}

struct CompanyFixture {
    // Field values as printed; filledCompany gives the printed form of the raw digits addCompany
    // stores.
    std::string number, name, address, district, postcode, city, state, taxNumber, registration, activity;
};

std::vector<std::string> companyRows(const CompanyFixture& c)
{
    const std::string district = " Bairro:" + padded(c.district, 40);
    const std::string city = " Cidade:" + padded(c.city, 20);
    // Seven rows per company. Cep, Uf and I.Estadual start at column 50 because each row's prefix
    // is padded up to 50; the Cnpj prefix with its masked number is 27 characters long.
    return {" Numero:" + c.number + " Razao:" + padded(c.name, 50),
            " Endereco:" + padded(c.address, 40),
            district + at(50 - int(district.size()), "Cep:" + c.postcode),
            city + at(50 - int(city.size()), "Uf:" + padded(c.state, 2)),
            " Cnpj Nr:" + c.taxNumber + at(50 - 27, "I.Estadual:" + padded(c.registration, 9)),
            " Cae:" + padded(c.activity, 7),
            at(1, dashes(130))};
}

void addCompany(const std::string& number, const std::string& name)
{
    // Stores raw digits; the list prints the Cep and Cnpj through masks, as filledCompany's values
    // show.
    SharedRegisters::add(data::SEMPRE06(),
                         {{"NUMREMP", QString::fromStdString(number)}, {"RASOEMP", QString::fromStdString(name)},
                          {"END1EMP", "RUA DAS FLORES 10"}, {"BAI1EMP", "CENTRO"}, {"CEP1EMP", "01310100"},
                          {"MUN1EMP", "SAO PAULO"}, {"SIU1EMP", "SP"}, {"CGC1EMP", "12345678000195"},
                          {"INE1EMP", "110042490"}, {"CAE_EMP", "4711302"}});
}

CompanyFixture filledCompany(const std::string& number, const std::string& name)
{
    return {number,      name,         "RUA DAS FLORES 10", "CENTRO", "01310-100", "SAO PAULO",
            "SP",        "12.345.678/0001-95", "110042490", "4711302"};
}

// The seed company has only a number and a name, yet its empty Cep and Cnpj still print their mask
// punctuation.
const CompanyFixture kSeed{"01", "EMPRESA DEMONSTRACAO", "", "", "     -   ", "", "", "  .   .   /    -  ", "", ""};

TEST_F(ListPagesTest, CompaniesByNumberOrByNameKeepTheirOwnHeader)
{
    // By number the seed 01 comes first; by name ALFA sorts before EMPRESA. Both companies fit one
    // page, so there is one header and one final byte 12.
    addCompany("02", "ALFA COMERCIO LTDA");
    std::vector<std::string> byNumber{""};
    for (const auto& c : {kSeed, filledCompany("02", "ALFA COMERCIO LTDA")})
        for (const std::string& row : companyRows(c))
            byNumber.push_back(row);
    std::vector<std::string> byName{""};
    for (const auto& c : {filledCompany("02", "ALFA COMERCIO LTDA"), kSeed})
        for (const std::string& row : companyRows(c))
            byName.push_back(row);
    // No byte 18 before the last page end.
    EXPECT_EQ(listText(RegisterList::Companies, data::SEMPRE06(), 1), companyHeader("   1") + rows(byNumber) + "\x0c");
    EXPECT_EQ(listText(RegisterList::Companies, data::SEMPRE06(), 2), companyHeader("   1") + rows(byName) + "\x0c");
}

TEST_F(ListPagesTest, NineCompaniesMakeAPageOfEightAndOneOfOne)
{
    std::vector<std::string> page1{""};
    for (const std::string& row : companyRows(kSeed))
        page1.push_back(row);
    // The seed plus companies 02 to 08 make eight blocks of seven rows, 56 rows from row 6;
    // company 09 starts page 2.
    for (int n = 2; n <= 9; ++n) {
        const std::string number = "0" + std::to_string(n);
        addCompany(number, "EMPRESA " + number);
        if (n <= 8)
            for (const std::string& row : companyRows(filledCompany(number, "EMPRESA " + number)))
                page1.push_back(row); // rows 6 to 61
    }
    std::vector<std::string> page2{""};
    for (const std::string& row : companyRows(filledCompany("09", "EMPRESA 09")))
        page2.push_back(row);
    // Page 2's header loses its leading byte 18, already written before page 1's byte 12.
    EXPECT_EQ(listText(RegisterList::Companies, data::SEMPRE06(), 1),
              companyHeader("   1") + rows(page1) + "\x12\x0c" + companyHeader("   2").substr(1) + rows(page2)
                  + "\x0c");
}

// Object path: the texts placed on the grid, page by page.
class ListObjectTest : public ListPagesTest {
protected:
    // The printer device writes pages.pdf under the registers' root.
    QString pdf() const { return QString::fromStdString((registers_.root() / "pages.pdf").string()); }
    // A member, so it is set up after the base fixture and before the test body builds its
    // TPrinter.
    print::PrintScript printers_{print::PrinterDevice{{}, {}, pdf(), pdf(), 600}};
    // Size passed to the list font helpers and the draw calls; the expected fonts below follow
    // from it.
    static constexpr int kNtam = 36;
};

using print::PlacedText;

TEST_F(ListObjectTest, FiftySixHistoryTextsMakeAPageOf55)
{
    SharedRegisters::empty(data::HISTORIC());
    for (int n = 1; n <= 56; ++n)
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))},
                                                {"NOMEHIS", QStringLiteral("HIST %1  ").arg(n)},
                                                {"TIPOMOV", n % 2 ? "E" : "S"}});
    table::WorkArea& his = SharedRegisters::open(data::HISTORIC());
    Sessao::CTITULO.set(QStringLiteral("Histórico Padrão"));
    print::TPrinter prn(QStringLiteral("Histórico Padrão"));
    drawCodedList(prn, kNtam, his, {"CODIHIS", "NOMEHIS", true}, QStringLiteral("EMPRESA X"), QDate(2026, 12, 14));

    const print::PrinterFont title = listTitleFont(kNtam);
    const print::PrinterFont heading = listHeadingFont(kNtam);
    const print::PrinterFont body = listBodyFont(kNtam);
    EXPECT_EQ(title, (print::PrinterFont{QStringLiteral("Britannic Bold"), 15, 39}));
    EXPECT_EQ(heading, (print::PrinterFont{QStringLiteral("Times New Roman"), 10, 37}));
    EXPECT_EQ(body, (print::PrinterFont{QStringLiteral("Arial"), 12, 36}));
    // The rule holds as many underscores as nHorzRes returns.
    const QString rule(prn.nHorzRes(), QLatin1Char('_'));
    // Header texts in placement order; the rules share rows 4 and 5 with the title and heading
    // texts.
    auto pageTop = [&](int page) {
        return std::vector<PlacedText>{
            {page, title, 1, 2, QStringLiteral("EMPRESA X")},
            {page, heading, 1, 55, QStringLiteral("Página:") + QString::number(page).rightJustified(4)},
            {page, heading, 2, 55, QStringLiteral("Data:14/12/2026")},
            {page, heading, 3, 2, QStringLiteral("Vazezar Edura Duvav")},
            {page, heading, 4, 2, QStringLiteral("Histórico Padrão")},
            {page, heading, 4, 2, rule},
            {page, heading, 5, 2, QStringLiteral("Cod       Descrição")},
            {page, heading, 5, 56, QStringLiteral("Tipo")},
            {page, heading, 5, 2, rule},
        };
    };
    std::vector<PlacedText> expected = pageTop(1);
    for (int n = 1; n <= 56; ++n) {
        // Page 2's header is expected just before the 56th history's texts.
        if (n == 56)
            for (const PlacedText& t : pageTop(2))
                expected.push_back(t);
        const int page = n <= 55 ? 1 : 2;
        // Row 5 + n on page 1 puts text 1 on row 6 and text 55 on row 60.
        const int row = n <= 55 ? 5 + n : 6;
        expected.push_back({page, body, row, 2, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))});
        expected.push_back({page, body, row, 7, QStringLiteral("HIST %1").arg(n)});
        expected.push_back({page, body, row, 56, n % 2 ? "E" : "S"});
    }
    EXPECT_EQ(prn.placed(), expected);
}

TEST_F(ListObjectTest, ElevenCompaniesMakeAPageOfTen)
{
    for (int n = 2; n <= 11; ++n)
        addCompany(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString(), "EMPRESA");
    table::WorkArea& emp = SharedRegisters::open(data::SEMPRE06());
    Sessao::CTITULO.set(QStringLiteral("Cadastro de Empresas"));
    print::TPrinter prn(QStringLiteral("Cadastro de Empresas"));
    drawCompanyList(prn, kNtam, emp, {QStringLiteral("ESCRITORIO"), QDate(2026, 12, 14)});

    const print::PrinterFont heading = listHeadingFont(kNtam);
    // The company rule is a fixed 140 underscores, not the resolution-based rule of the history
    // list.
    const QString rule(140, QLatin1Char('_'));
    const auto& placed = prn.placed();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0], (PlacedText{1, listTitleFont(kNtam), 1, 2, QStringLiteral("ESCRITORIO")}));
    EXPECT_EQ(placed[1], (PlacedText{1, heading, 1, 55, QStringLiteral("Página:   1")}));
    EXPECT_EQ(placed[5], (PlacedText{1, heading, 5, 1, rule}));
    // The seed company: rows 6 to 11, the Cep, Uf and state registration at column 50.
    const std::vector<PlacedText> seed(placed.begin() + 6, placed.begin() + 16);
    EXPECT_EQ(seed, (std::vector<PlacedText>{
                        {1, heading, 6, 1, "Número:01 Razao:" + QString::fromStdString(kCompany)},
                        {1, heading, 7, 1, "Endereço:" + QString(40, QLatin1Char(' '))},
                        {1, heading, 8, 1, "Bairro:" + QString(40, QLatin1Char(' '))},
                        {1, heading, 8, 50, QStringLiteral("Cep:     -   ")},
                        {1, heading, 9, 1, "Cidade:" + QString(20, QLatin1Char(' '))},
                        {1, heading, 9, 50, QStringLiteral("Uf:  ")},
                        {1, heading, 10, 1, QStringLiteral("Cnpj Nr:  .   .   /    -  ")},
                        {1, heading, 10, 50, "I.Estadual:" + QString(9, QLatin1Char(' '))},
                        {1, heading, 11, 1, "Cae:" + QString(7, QLatin1Char(' '))},
                        {1, heading, 11, 1, rule},
                    }));
    // Ten companies on page 1 (the tenth on rows 60 to 65), the eleventh on page 2 from row 6.
    int onFirst = 0;
    int onSecond = 0;
    // Counts the companies on each page by their "Número:" text and checks that nothing on page 1
    // falls below row 65.
    for (const PlacedText& t : placed) {
        if (t.text.startsWith(QStringLiteral("Número:")))
            ++(t.page == 1 ? onFirst : onSecond);
        if (t.page == 1) {
            EXPECT_LE(t.row, 65);
        }
    }
    EXPECT_EQ(onFirst, 10);
    EXPECT_EQ(onSecond, 1);
    // The last text placed is the eleventh company's closing rule, on row 11 of page 2.
    EXPECT_EQ(placed.back(), (PlacedText{2, heading, 11, 1, rule}));
}

} // namespace
} // namespace vz::registers
