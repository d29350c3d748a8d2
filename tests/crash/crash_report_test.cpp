// The crash log's building blocks: the numbered name taken exclusively, the number
// pictures, the error line, the date line, and the open tables as the log
// shows them.
#include "crash/crash_handler.h"
#include "crash/crash_log_file.h"
#include "crash/crash_report.h"
#include "crash/crash_text.h"

#include "platform/table/engine.h"
#include "platform/table/expression.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vz::crash {
namespace {

namespace fs = std::filesystem;

// Builds the name a claimed log is expected to get, zero-padded to four digits: 3 gives
// "Err_0003.Log".
std::string logName(int n)
{
    char name[kCrashLogNameSize];
    std::snprintf(name, sizeof name, "Err_%04d.Log", n);
    return name;
}

// One byte is written, so the size check after claiming shows a present log was not opened for
// writing or truncated.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(CrashLogFile, TakesTheFirstFreeNumber)
{
    struct Case {
        std::vector<int> present;
        std::string expected;
    };
    // The lowest free number is taken, gaps included: {1, 3} gives 2, and {9998} gives 1 because
    // the search does not start after the highest present number.
    const Case cases[] = {
        {{}, "Err_0001.Log"},
        {{1, 2}, "Err_0003.Log"},
        {{2}, "Err_0001.Log"},
        {{1, 3}, "Err_0002.Log"},
        {{9998}, "Err_0001.Log"},
    };
    for (const Case& c : cases) {
        // Each case gets its own empty folder as the working folder, so logs touched by one case
        // are not present in the next.
        test::TempFolder folder;
        test::ScopedWorkingFolder inFolder(folder.path());
        for (int n : c.present)
            touch(folder.file(logName(n)));
        char name[kCrashLogNameSize];
        // A negative descriptor means no log was claimed; the descriptor is closed before the
        // folder is removed.
        const int file = claimCrashLog(name);
        ASSERT_GE(file, 0) << c.expected;
        close(file);
        EXPECT_EQ(std::string(name), c.expected);
        // The present logs keep their contents.
        for (int n : c.present)
            EXPECT_EQ(fs::file_size(folder.file(logName(n))), 1U);
    }
}

TEST(CrashLogFile, EveryNameTakenGivesNoFile)
{
    test::TempFolder folder;
    test::ScopedWorkingFolder inFolder(folder.path());
    // Every number from 1 to kCrashLogCount is taken, so the expected result is -1 and the folder
    // still holds exactly those files, none added.
    for (int n = 1; n <= kCrashLogCount; ++n)
        close(open(logName(n).c_str(), O_WRONLY | O_CREAT, 0644));
    char name[kCrashLogNameSize];
    EXPECT_EQ(claimCrashLog(name), -1);
    const auto count = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
    EXPECT_EQ(count, kCrashLogCount);
}

TEST(CrashText, NumbersInTheirWidth)
{
    struct Case {
        long long value;
        int width;
        std::string expected;
    };
    // Width 0 gives the digits unpadded; otherwise the number is right-aligned, and when its
    // digits and sign do not fit, every position shows an asterisk: 1024 in 3 gives "***", while
    // -5 in 3 gives " -5".
    const Case cases[] = {
        {0, 0, "0"},          {-42, 0, "-42"},      {7, 3, "  7"},     {1024, 3, "***"},
        {999, 3, "999"},      {-5, 3, " -5"},       {12, 5, "   12"},  {123456, 5, "*****"},
        {4096, 10, "      4096"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number(c.value, c.width), c.expected) << c.value << " in " << c.width;
}

// The picture is nine wide with a comma every three digits; 10,000,000 needs ten characters, so it
// shows nine asterisks.
TEST(CrashText, ProgramSizePicture)
{
    EXPECT_EQ(sizePicture(0), "        0");
    EXPECT_EQ(sizePicture(999), "      999");
    EXPECT_EQ(sizePicture(1000), "    1,000");
    EXPECT_EQ(sizePicture(1234567), "1,234,567");
    EXPECT_EQ(sizePicture(10'000'000), "*********");
}

TEST(CrashReport, ErrorLine)
{
    struct Case {
        CrashError error;
        std::string expected;
    };
    const Case cases[] = {
        {{0, 2, "TABELA", 1001, "Open error", "LIVCAIXA.DBF", "USE", {}}, "Erro TABELA/1001  Open error: LIVCAIXA.DBF"},
        {{32, 2, "TABELA", 1001, "Open error", {}, "USE", {}}, "(Erro do DOS 32) TABELA/1001  Open error: USE"},
        {{0, 1, "BASE", std::nullopt, "Argument error", {}, {}, {}}, "Aviso BASE/\?\?\?  Argument error"},
        {{0, 2, {}, 5, {}, {}, {}, {}}, "Erro \?\?\?/5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ERRORMESSAGE(c.error), c.expected);
}

// The lines of the report between the error line and the call stack.
std::string linesAfterDescription(const CrashError& error)
{
    const std::string report = reportText(error, {});
    // Skips the "Descricao" line and its CRLF, then takes everything up to the line break before
    // the call stack header.
    const std::size_t from = report.find("\r\n", report.find("   Descricao: ")) + 2;
    return report.substr(from, report.find("\r\nChamadas ao Stack ") - from);
}

TEST(CrashReport, ArgsSectionWhenTheErrorHasArguments)
{
    // The three errors differ only in their arguments: a list of five, an empty list and none at
    // all. The empty list still writes the "Args:" header; no list writes nothing. Each row
    // right-aligns its index in four places, then the type letter and the value, which is empty
    // for 'U'.
    CrashError withArgs{0, 2, "BASE", 1081, "Argument error", {}, "+", {}};
    withArgs.args = os::ErrorArguments{{'C', "001"}, {'N', "12.50"}, {'D', "15/03/2024"}, {'L', ".T."}, {'U', ""}};
    CrashError emptyList = withArgs;
    emptyList.args = os::ErrorArguments{};
    CrashError withoutArgs = withArgs;
    withoutArgs.args.reset();

    EXPECT_EQ(linesAfterDescription(withArgs), "   Args:\r\n"
                                               "     [   1] = C   001\r\n"
                                               "     [   2] = N   12.50\r\n"
                                               "     [   3] = D   15/03/2024\r\n"
                                               "     [   4] = L   .T.\r\n"
                                               "     [   5] = U   \r\n");
    EXPECT_EQ(linesAfterDescription(emptyList), "   Args:\r\n");
    EXPECT_EQ(linesAfterDescription(withoutArgs), "");
}

TEST(CrashReport, DateAndTimeLine)
{
    struct Case {
        std::time_t seconds;
        std::string expected;
    };
    // 1709164800 is midnight starting 29/02/2024, and 3723 seconds later is 01:02:03; 951782399 is
    // the last second before the leap day of 2000. Each expected line counts from 0 as 01/01/1970,
    // 00:00:00.
    const Case cases[] = {
        {0, "   Ocorreu erro em: 01/01/1970, 00:00:00\r\n"},
        {951782399, "   Ocorreu erro em: 28/02/2000, 23:59:59\r\n"},
        {1709164800 + 3723, "   Ocorreu erro em: 29/02/2024, 01:02:03\r\n"},
        {1797267600, "   Ocorreu erro em: 14/12/2026, 17:00:00\r\n"},
    };
    for (const Case& c : cases) {
        char text[64];
        // formatWhenLine returns the length it wrote, and 64 characters hold the whole line.
        EXPECT_EQ(std::string(text, formatWhenLine(text, c.seconds)), c.expected);
    }
}

class CrashReportTables : public ::testing::Test {
protected:
    test::TempFolder folder;
    // Closing the tables in the destructor body runs before the member TempFolder is destroyed, so
    // no table is still open when its folder goes away.
    ~CrashReportTables() override { table::closeAll(); }
};

TEST_F(CrashReportTables, OpenAreasWithTheirOrders)
{
    const fs::path accounts = folder.file("CONTAS.DBF");
    table::create(accounts, {{"CODICON", 'C', 3, 0}, {"NOMECON", 'C', 20, 0}});
    table::WorkArea* con = table::use(accounts, "con", table::OpenMode::Exclusive);
    ASSERT_TRUE(con);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(con->append());
    con->ordCreate({}, "contas1", "codicon");
    con->ordCreate({}, "contas2", "nomecon");
    // Focusing the second order puts the "=>" marker on the nomecon line rather than the first
    // order.
    con->ordSetFocus(2);
    con->goTo(2);
    const fs::path plain = folder.file("PLAIN.DBF");
    table::create(plain, {{"NOME", 'C', 5, 0}});
    ASSERT_TRUE(table::use(plain, "pla", table::OpenMode::Exclusive));
    // CON is selected again after PLA is opened, so the area marker and the final check are about
    // CON.
    table::select("con");

    const std::string tail = reportTail(ReportDepth::AtError);
    // The gaps pad the alias and the order key out to the column where "RddName" and the tag name
    // begin.
    const std::string aliasGap(32, ' ');
    const std::string keyGap(28, ' ');
    const std::string areaHead = "     ==============================\r\n"
                                 "     RecNo    RecCount    BOF   EOF\r\n";
    const std::string ordersHead = "     Indices em uso " + std::string(23, ' ') + "TagName\r\n";
    // PLA has no records, so it shows RecNo 1, RecCount 0 with BOF and EOF true, and an orders
    // header with no lines under it; tag names are shown in upper case.
    const std::string expected = "Bases em uso\r\n=============\r\n"
                                 "\r\n  1: => CON" + aliasGap + "RddName: DBF/CDX\r\n" + areaHead +
                                 "        2          3      .F.   .F.\r\n"
                                 "\r\n" + ordersHead +
                                 "           codicon" + keyGap + "CONTAS1\r\n"
                                 "        => nomecon" + keyGap + "CONTAS2\r\n"
                                 "\r\n     Relacoes\r\n"
                                 "\r\n  2:    PLA" + aliasGap + "RddName: DBF/CDX\r\n" + areaHead +
                                 "        1          0      .T.   .T.\r\n"
                                 "\r\n" + ordersHead +
                                 "\r\n     Relacoes\r\n"
                                 "\r\nClasses em uso:";
    // The tail holds more text before and after the areas, so the block is searched for rather
    // than compared whole.
    EXPECT_NE(tail.find(expected), std::string::npos) << tail;
    // Telling the areas leaves the selected one selected.
    ASSERT_TRUE(table::current());
    EXPECT_EQ(table::current()->alias(), "CON");
}

TEST_F(CrashReportTables, FixedDepthListsNoArea)
{
    const fs::path plain = folder.file("PLAIN.DBF");
    table::create(plain, {{"NOME", 'C', 5, 0}});
    ASSERT_TRUE(table::use(plain, "pla", table::OpenMode::Exclusive));
    // FixedOnly lists no area even with PLA open, and the count of running applications shows
    // zero.
    const std::string tail = reportTail(ReportDepth::FixedOnly);
    EXPECT_NE(tail.find("Bases em uso\r\n=============\r\n\r\nClasses em uso:"), std::string::npos) << tail;
    EXPECT_NE(tail.find("   Aplicacoes em Execucao :   0\r\n"), std::string::npos) << tail;
}

// A nameless record: every name is a memory variable.
struct NoFields : table::FieldSource {
    // Returning no value for every name makes each name in an expression a memory variable.
    std::optional<table::Value> field(std::string_view) const override { return std::nullopt; }
};

// The failing operations' own arguments reach the report: a value written, a
// key sought, the operands an operator refused.
TEST_F(CrashReportTables, FailingOperationsCarryTheirArguments)
{
    const fs::path accounts = folder.file("CONTAS.DBF");
    table::create(accounts, {{"CODICON", 'C', 3, 0}, {"VALOR", 'N', 6, 2}});
    table::WorkArea* con = table::use(accounts, "con", table::OpenMode::Exclusive);
    ASSERT_TRUE(con);
    ASSERT_TRUE(con->append());
    con->ordCreate({}, "contas1", "codicon");
    con->ordSetFocus(1);

    struct Case {
        std::function<void()> failing;
        std::string lines;
    };
    // A value too wide for N 6,2, a logical into a character field, a field that does not exist, a
    // number sought in a character order, mixed operand types and a function given a number each
    // fail; the last failure carries no arguments, so no Args section appears.
    const Case cases[] = {
        {[&] { con->put("VALOR", table::Value(*text::Decimal::parse("12345.5"))); },
         "   Args:\r\n     [   1] = C   VALOR\r\n     [   2] = N   12345.5\r\n"},
        {[&] { con->put("CODICON", table::Value(true)); },
         "   Args:\r\n     [   1] = C   CODICON\r\n     [   2] = L   .T.\r\n"},
        {[&] { con->put("NADA", table::Value("x")); }, "   Args:\r\n     [   1] = C   NADA\r\n     [   2] = C   x\r\n"},
        {[&] { con->seek(table::Value::number(7)); }, "   Args:\r\n     [   1] = N   7\r\n"},
        {[] { table::Expression::compile("'001' + 1").evaluate(NoFields{}); },
         "   Args:\r\n     [   1] = C   001\r\n     [   2] = N   1\r\n"},
        {[] { table::Expression::compile("upper(12)").evaluate(NoFields{}); }, "   Args:\r\n     [   1] = N   12\r\n"},
        {[] { throw std::runtime_error("no arguments"); }, ""},
    };
    for (const Case& c : cases) {
        std::exception_ptr failure;
        try {
            c.failing();
        } catch (...) {
            // The failure is kept as an exception_ptr so crashErrorOf gets it whatever its type;
            // the assertion that follows stops the test when an operation did not fail.
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure) << c.lines;
        EXPECT_EQ(linesAfterDescription(crashErrorOf(failure)), c.lines);
    }
}

} // namespace
} // namespace vz::crash
