// The report job's drawing routines on the printer object, read back from its
// recorded drawing: fonts and pens of the drawing state, centimetres turned
// into printer pixels (1200 dots per inch here: 1 cm is 472.44 pixels).
#include "report_job/report_drawing.h"

#include "platform/print/print_script.h"
#include "platform/table/memvars.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vz::report_job {
namespace {

using print::DrawnFigure;
using print::PlacedText;

// Two fonts and two pens that all differ, so each recorded text or figure shows which piece of the
// drawing state it came from.
const print::PrinterFont kCompanyFont{QStringLiteral("Arial"), 14, 0};
const print::PrinterFont kHeaderFont{QStringLiteral("Courier New"), 9, 18};
const print::PrinterPen kThin{1, Qt::black};
const print::PrinterPen kThick{8, Qt::darkBlue};

class ReportDrawingTest : public ::testing::Test {
protected:
    ReportDrawingTest()
    {
        table::memvars::clearAll();
        session::Sessao::reset();
        // reportDrawing() lives outside the fixture; it is emptied here and in the destructor so
        // no test inherits another's fonts, pens or report object.
        reportDrawing() = {};
    }
    ~ReportDrawingTest() override
    {
        reportDrawing() = {};
        table::memvars::clearAll();
    }

    // Every piece of the state, as a report would have made it.
    void createState(print::TPrinter* report = nullptr)
    {
        // Order as the missing-state cases use it: company font, header font, thin pen, thick pen,
        // report object.
        reportDrawing() = {kCompanyFont, kHeaderFont, kThin, kThick, report};
    }

    test::TempFolder folder_;
    test::ScopedWorkingFolder inFolder_{folder_.path()};
    QString pdf_ = QString::fromStdString(folder_.file("pages.pdf").string());
    // The scripted device prints to pages.pdf at 1200 dpi, the resolution behind every pixel value
    // below.
    print::PrintScript printers_{print::PrinterDevice{{}, {}, pdf_, pdf_, 1200}};
    print::TPrinter prn_{QStringLiteral("Relatorio")};
};

TEST_F(ReportDrawingTest, HeaderInItsTwoFonts)
{
    createState();
    session::Sessao::VRASOEMP.set(QStringLiteral("EMPRESA DEMONSTRACAO").leftJustified(50));
    session::Sessao::CTITULO.set(QStringLiteral("Livro Dudud"));
    prn_.PAGEBEGIN();
    EXPECT_TRUE(CABE_JAT(prn_, 7));
    prn_.PAGEBEGIN();
    EXPECT_TRUE(CABE_JAT(prn_, 12345));
    // The first number is the page PAGEBEGIN started; 12345 does not fit the four places after
    // "Página:" and comes out as ****.
    const std::vector<PlacedText> expected{
        {1, kCompanyFont, 1, 2, QStringLiteral("EMPRESA DEMONSTRACAO").leftJustified(50)},
        {1, kHeaderFont, 1, 55, QStringLiteral("Página:   7")},
        {1, kHeaderFont, 3, 2, QStringLiteral("Vazezar Edura Duvav")},
        {1, kHeaderFont, 4, 2, QStringLiteral("Livro Dudud")},
        {2, kCompanyFont, 1, 2, QStringLiteral("EMPRESA DEMONSTRACAO").leftJustified(50)},
        {2, kHeaderFont, 1, 55, QStringLiteral("Página:****")},
        {2, kHeaderFont, 3, 2, QStringLiteral("Vazezar Edura Duvav")},
        {2, kHeaderFont, 4, 2, QStringLiteral("Livro Dudud")},
    };
    EXPECT_EQ(prn_.placed(), expected);
    // The header only places text and draws no figure.
    EXPECT_TRUE(prn_.drawn().empty());

    // The header's fonts do not become the report's: its own text keeps the current font.
    const print::PrinterFont body{QStringLiteral("Courier New"), 10, 0};
    prn_.SetFont(body);
    CABE_JAT(prn_, 3);
    prn_.CharSay(6, 1, QStringLiteral("corpo"));
    // Still page 2, since no PAGEBEGIN came between, and in the body font set before the header.
    EXPECT_EQ(prn_.placed().back(), (PlacedText{2, body, 6, 1, QStringLiteral("corpo")}));
}

TEST_F(ReportDrawingTest, BoxesAndLinesInCentimetres)
{
    createState();
    prn_.PAGEBEGIN();
    EXPECT_TRUE(CMBOX(prn_, 1, 2, 3.5, 10));
    EXPECT_TRUE(CMLINE(prn_, 1, 5, 4));
    prn_.PAGEBEGIN();
    EXPECT_TRUE(CMLINE2(prn_, 1, 2, 3, 4));
    // At 472.44 pixels per cm, rounded: CMBOX(1, 2, 3.5, 10) spans x 2 cm = 945 to 10 cm = 4724
    // and y 1 cm = 472 to 3.5 cm = 1654; CMLINE(1, 5, 4) is vertical at 5 cm = 2362 from 1 to 4 cm
    // = 1890; CMLINE2 runs from (2, 1) to (4, 3) cm. The box takes the thick pen, the lines the
    // thin one.
    const std::vector<DrawnFigure> expected{
        {1, DrawnFigure::Kind::Box, {945, 472}, {4724, 1654}, kThick, {}},
        {1, DrawnFigure::Kind::Line, {2362, 472}, {2362, 1890}, kThin, {}},
        {2, DrawnFigure::Kind::Line, {945, 472}, {1890, 1417}, kThin, {}},
    };
    EXPECT_EQ(prn_.drawn(), expected);
    EXPECT_TRUE(prn_.placed().empty());
}

TEST_F(ReportDrawingTest, LogoOnTheReportObject)
{
    // The working folder's file, whatever the case of its name.
    const std::filesystem::path logo = folder_.file("LOGOEMP.BMP");
    std::ofstream(logo) << "BM";
    createState(&prn_);
    prn_.PAGEBEGIN();
    // CABEBITMAPS takes no printer: it draws on the report object put into the state by
    // createState(&prn_).
    CABEBITMAPS();
    ASSERT_EQ(prn_.drawn().size(), 1u);
    const DrawnFigure& figure = prn_.drawn().front();
    EXPECT_EQ(figure.page, 1);
    EXPECT_EQ(figure.kind, DrawnFigure::Kind::Bitmap);
    EXPECT_EQ(figure.from, QPoint(472, 0));
    // One cm (472) from the left at the top, 2 cm (945) wide and high.
    EXPECT_EQ(figure.to, QPoint(472 + 945, 945));
    // equivalent compares the files themselves, so the spelling of the recorded path does not
    // matter.
    EXPECT_TRUE(std::filesystem::equivalent(figure.file.toStdString(), logo)) << figure.file.toStdString();
    EXPECT_TRUE(prn_.placed().empty());
}

// A routine whose fonts, pen or report object were never made draws nothing
// and still answers as it always does.
TEST_F(ReportDrawingTest, MissingStateDrawsNothing)
{
    struct Case {
        const char* name;
        ReportDrawing state;
        std::function<bool()> routine;
    };
    print::TPrinter* const report = &prn_;
    // Each case leaves out one piece of the state its routine uses; the first leaves the whole
    // state empty.
    const std::vector<Case> cases{
        {"header without fonts", {}, [&] { return CABE_JAT(prn_, 1); }},
        {"header without its second font", {kCompanyFont, {}, kThin, kThick, report}, [&] { return CABE_JAT(prn_, 1); }},
        {"header without its first font", {{}, kHeaderFont, kThin, kThick, report}, [&] { return CABE_JAT(prn_, 1); }},
        {"box without OPEN2", {kCompanyFont, kHeaderFont, kThin, {}, report}, [&] { return CMBOX(prn_, 1, 1, 2, 2); }},
        {"line without OPEN1", {kCompanyFont, kHeaderFont, {}, kThick, report}, [&] { return CMLINE(prn_, 1, 1, 2); }},
        {"oblique line without OPEN1", {kCompanyFont, kHeaderFont, {}, kThick, report},
         [&] { return CMLINE2(prn_, 1, 1, 2, 2); }},
        {"logo without a report object", {kCompanyFont, kHeaderFont, kThin, kThick, nullptr},
         [] {
             CABEBITMAPS();
             // The lambda answers true itself, so this case checks only that nothing is drawn.
             return true;
         }},
    };
    for (const Case& c : cases) {
        // The same prn_ serves every case, so each empty check also covers all cases before it.
        reportDrawing() = c.state;
        EXPECT_TRUE(c.routine()) << c.name;
        EXPECT_TRUE(prn_.placed().empty()) << c.name;
        EXPECT_TRUE(prn_.drawn().empty()) << c.name;
    }
}

} // namespace
} // namespace vz::report_job
