/*
 * Checks the exact bytes CABE_MAT writes into a text-path report through TDosPrn. Each test sets
 * the company and title in the session, prints to r.txt in a temporary working folder and compares
 * R.TXT with rows built by header(). The cases cover one page, the page break a second header
 * makes, a page number too wide for its places and a company name cut to 70 characters.
 */
#include "report_job/report_job.h"

#include "platform/print/dosprn.h"
#include "platform/table/memvars.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vz::report_job {
namespace {

using namespace std::string_literals;
using print::TDosPrn;

// A company name of 50 characters with a c cedilla (135 in the report file)
// and a u acute (163).
const QString kCompany = QStringLiteral("Açúcar Ltda").leftJustified(50);
// Eleven characters plus 39 spaces give the same 50 as kCompany's leftJustified(50).
const std::string kCompanyOem = "A\x87\xa3" "car Ltda"s + std::string(39, ' ');

class CabeMatTest : public ::testing::Test {
protected:
    CabeMatTest()
    {
        // Memory variables and the session are cleared so no earlier test's values reach CABE_MAT;
        // the company and title set next are what the header prints.
        table::memvars::clearAll();
        session::Sessao::reset();
        session::Sessao::VRASOEMP.set(kCompany);
        session::Sessao::CTITULO.set(QStringLiteral("Livro Caixa"));
    }
    ~CabeMatTest() override { table::memvars::clearAll(); }

    std::string bytes() const
    {
        std::ifstream in(folder_.file("R.TXT"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The header rows as CABE_MAT writes them after the report's own 18.
    static std::string header(const std::string& page)
    {
        // The page number fills four places right-aligned, so page 1 is passed as "   1"; the 15
        // that follows the title row belongs to the report, not to this string.
        return "\x12\r\n "s + kCompanyOem + "\x0f\r\n Vazezar Edura Duvav" + std::string(85, ' ') + "Pagina:" + page
               + "\r\n Livro Caixa";
    }

    test::TempFolder folder_;
    // Declared after folder_, so the folder exists before it becomes the working folder and is
    // destroyed only after this member.
    test::ScopedWorkingFolder inFolder_{folder_.path()};
};

// The frame of a text-path report: 18, the header, 15, the body, 18 at the end.
void beginPage(TDosPrn& prn, int page)
{
    prn.Command(prn.cNormal);
    CABE_MAT(prn, page);
    prn.Command(prn.cCompress);
}

TEST_F(CabeMatTest, OnePageReport)
{
    TDosPrn prn(QStringLiteral("r.txt"));
    prn.StartPage();
    beginPage(prn, 1);
    prn.Say(4, 40, QStringLiteral("Periodo de:"));
    prn.Command(prn.cNormal);
    prn.EndPage();
    ASSERT_TRUE(prn.End());
    EXPECT_EQ(bytes(), "\x12"s + header("   1") + "\x0f\r\n" + std::string(40, ' ') + "Periodo de:\x12\x0c");
}

TEST_F(CabeMatTest, TheNextHeaderEndsThePageAfterTheCodesSentBeforeIt)
{
    TDosPrn prn(QStringLiteral("r.txt"));
    prn.StartPage();
    beginPage(prn, 1);
    prn.Say(5, 2, QStringLiteral("a"));
    beginPage(prn, 2);
    prn.Say(5, 2, QStringLiteral("b"));
    prn.Command(prn.cNormal);
    prn.EndPage();
    prn.End();
    // Say on row 5 after the header's last row 3 gives two CR LFs and two spaces; the second
    // beginPage's 18 and the header's own 18 both land before page 1's closing \x0c.
    const std::string page1 = "\x12"s + header("   1") + "\x0f\r\n\r\n  a" + "\x12\x12\x0c";
    // substr(1) drops the header's leading 18, already written at the end of page 1.
    const std::string page2 = header("   2").substr(1) + "\x0f\r\n\r\n  b\x12\x0c";
    EXPECT_EQ(bytes(), page1 + page2);
}

TEST_F(CabeMatTest, APageNumberOverFourDigitsGivesAsterisks)
{
    TDosPrn prn(QStringLiteral("r.txt"));
    CABE_MAT(prn, 12345);
    prn.End();
    EXPECT_EQ(bytes(), header("****") + "\x0c");
}

TEST_F(CabeMatTest, OnlyTheFirstSeventyCharactersOfALongerNameAreWritten)
{
    session::Sessao::VRASOEMP.set(QString(80, u'X'));
    TDosPrn prn(QStringLiteral("r.txt"));
    CABE_MAT(prn, 7);
    prn.End();
    // 75 bytes: one 18, CR LF, a space, the 70 X and the 15 after them.
    EXPECT_EQ(bytes().substr(0, 75), "\x12\r\n "s + std::string(70, 'X') + "\x0f");
}

} // namespace
} // namespace vz::report_job
