/*
 * Tests the report job's choice of print path and font width from printer resolution, FUNCIMP's
 * use of the printer chosen in a scripted dialog, and writeReportText, which writes a text report
 * to its own file and stops with a message box when the file cannot be made. Each test runs in a
 * temporary working folder with memory variables and session reset, and the clock returns to real
 * time afterwards.
 */
#include "report_job/report_job.h"

#include "platform/gui/boxscript.h"
#include "platform/os/clock.h"
#include "platform/print/dosprn.h"
#include "platform/print/print_script.h"
#include "platform/table/memvars.h"
#include "session/sessao.h"
#include "session/texts.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vz::report_job {
namespace {

using namespace std::string_literals;

class ReportJobTest : public ::testing::Test {
protected:
    ReportJobTest()
    {
        table::memvars::clearAll();
        session::Sessao::reset();
    }
    ~ReportJobTest() override
    {
        table::memvars::clearAll();
        os::clock::useRealTime();
    }

    test::TempFolder folder_;
    test::ScopedWorkingFolder inFolder_{folder_.path()};
};

TEST_F(ReportJobTest, PrintPathAndFontWidthByResolution)
{
    // Band edges: below 100 dpi path M width 18, up to 299 M and 7, from 300 J and 18, from 600 J
    // and 36, from 900 J and 48.
    const struct {
        int dpi;
        const char* path;
        int width;
    } cases[] = {
        {72, "M", 18}, {99, "M", 18},  {100, "M", 7},  {299, "M", 7},  {300, "J", 18},
        {599, "J", 18}, {600, "J", 36}, {899, "J", 36}, {900, "J", 48}, {1200, "J", 48},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printPathFor(c.dpi), QString::fromLatin1(c.path)) << c.dpi;
        EXPECT_EQ(fontWidthFor(c.dpi), c.width) << c.dpi;
        EXPECT_TRUE(RESOLUCAO_IMPRESSORA(c.dpi));
        // RESOLUCAO_IMPRESSORA also stores the width in NTAM.
        EXPECT_EQ(session::Sessao::NTAM.integer(), c.width) << c.dpi;
    }
}

TEST_F(ReportJobTest, FuncimpTakesThePathFromTheChosenPrinter)
{
    const print::PrinterDevice at299{QStringLiteral("a"), {}, {}, {}, 299};
    const print::PrinterDevice at300{QStringLiteral("b"), {}, {}, {}, 300};
    print::PrintScript printers(at299);
    // Three dialog answers, one per FUNCIMP call: 300 dpi gives J, 299 gives M, then a cancel.
    printers.choose(at300).choose(at299).cancel();
    EXPECT_TRUE(FUNCIMP());
    EXPECT_EQ(session::Sessao::TIPOREL.get(), QStringLiteral("J"));
    EXPECT_TRUE(FUNCIMP());
    EXPECT_EQ(session::Sessao::TIPOREL.get(), QStringLiteral("M"));
    session::Sessao::TIPOREL.set(QStringLiteral("J"));
    EXPECT_FALSE(FUNCIMP()); // cancelled
    // The cancelled call returns false and still leaves M, not the J set just before it.
    EXPECT_EQ(session::Sessao::TIPOREL.get(), QStringLiteral("M"));
    EXPECT_EQ(printers.shown().size(), 3u);
}

TEST_F(ReportJobTest, ATextReportGoesToItsOwnFile)
{
    os::clock::setFixed(QDateTime(QDate(2016, 5, 2), QTime(14, 37, 9)));
    // A file of the EDHAJ name already exists, so the report must go to the EDHAK name and leave
    // that file's 24 bytes as they were.
    std::ofstream(folder_.file("Relatorio Tela EDHAJ.txt")) << "another station's report";
    ASSERT_TRUE(writeReportText([](print::TDosPrn& prn) { prn.Say(1, 2, QStringLiteral("linha")); }));
    EXPECT_EQ(session::Sessao::CFILE.get(), QStringLiteral("Relatorio Tela EDHAK.txt"));
    std::ifstream in(folder_.file("Relatorio Tela EDHAK.txt"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Say on row 1, column 2 gives one CR LF and two spaces; the file ends with 18 and \x0c.
    EXPECT_EQ(bytes, "\r\n  linha\x12\x0c"s);
    EXPECT_EQ(std::filesystem::file_size(folder_.file("Relatorio Tela EDHAJ.txt")), 24u);
}

TEST_F(ReportJobTest, AReportFileThatCannotBeCreatedStopsTheReport)
{
    const auto gone = folder_.file("gone");
    std::filesystem::create_directory(gone);
    test::ScopedWorkingFolder inGone(gone);
    // The working folder is deleted while current, so no report file can be created in it.
    std::filesystem::remove(gone);
    gui::BoxScript boxes;
    bool wrote = false;
    EXPECT_FALSE(writeReportText([&wrote](print::TDosPrn&) { wrote = true; }));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(boxes.shown(), (std::vector<gui::ShownBox>{
                                 {gui::BoxKind::Stop, QStringLiteral("Impressora não está pronta !!!"), QStringLiteral("Stop")}}));
}

} // namespace
} // namespace vz::report_job
