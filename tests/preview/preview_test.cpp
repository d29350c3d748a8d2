// The preview's work without a screen: the line reader, the page table, the
// page codes, the GTF page text and its zoom, and the preview options.
#include "platform/print/print_script.h"
#include "platform/table/engine.h"
#include "preview/gtf.h"
#include "preview/line_reader.h"
#include "preview/page_table.h"
#include "preview/preview_options.h"
#include "preview_helper.h"

#include <QColor>
#include <gtest/gtest.h>

namespace vz::preview {
namespace {

std::vector<QByteArray> readLines(test::PreviewPlace& place, const QByteArray& bytes)
{
    LineReader reader;
    EXPECT_TRUE(reader.open(place.writeReport(bytes, QStringLiteral("lines.txt"))));
    std::vector<QByteArray> lines;
    QByteArray line;
    while (reader.readLine(line))
        lines.push_back(line);
    return lines;
}

TEST(LineReaderTest, SplitsAtCrLfOnlyAndCutsLongLines)
{
    test::PreviewPlace place;
    const QByteArray longLine(1500, 'x');
    const QByteArray exact(1024, 'y');
    const QByteArray almost(1023, 'z');
    struct Case {
        QByteArray bytes;
        std::vector<QByteArray> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb\nc\r\nd", {"a\rb\nc", "d"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {longLine + "\r\nnext", {longLine.left(1024), "next"}},
        {exact + "\r\nnext", {exact, "next"}},
        {almost + "\r\r\nnext", {almost + '\r', "next"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLines(place, c.bytes), c.lines) << c.bytes.left(40).toStdString();
}

TEST(LineReaderTest, AMissingFileIsCreatedEmpty)
{
    test::PreviewPlace place;
    LineReader reader;
    ASSERT_TRUE(reader.open(QStringLiteral("missing.txt")));
    QByteArray line("x");
    EXPECT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_TRUE(std::filesystem::exists(place.working() / "missing.txt"));
}

TEST(LineReaderTest, AFolderCannotBeOpened)
{
    test::PreviewPlace place;
    std::filesystem::create_directory(place.working() / "pasta.txt");
    LineReader reader;
    EXPECT_FALSE(reader.open(QStringLiteral("pasta.txt")));
}

class PageTableTest : public ::testing::Test {
protected:
    void TearDown() override { table::closeAll(); }

    // The page texts that a report text file gives.
    std::vector<std::string> pagesOf(const QByteArray& bytes)
    {
        LineReader reader;
        EXPECT_TRUE(reader.open(place_.writeReport(bytes)));
        PageTable pages = createPageTable(QString::fromStdString(place_.temporary().string()) + '/');
        const int count = fillPages(reader, *pages.area, QByteArray(1, 12));
        std::vector<std::string> texts;
        for (pages.area->goTop(); !pages.area->eof(); pages.area->skip(1)) {
            EXPECT_EQ(pages.area->get("PAGINA").decimal(), table::Decimal(int(texts.size()) + 1));
            texts.push_back(pages.area->get("TEXT").bytes());
        }
        EXPECT_EQ(count, int(texts.size()));
        erasePageTable(pages);
        return texts;
    }

    test::PreviewPlace place_;
};

TEST_F(PageTableTest, PagesEndWithTheLineThatHoldsTheFormFeed)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(pagesOf("\x12\x12\r\n A\r\n\x0f B\x12\x0c\r\n C\x12\x0c"),
              (V{"\x12\x12     \r\n A     \r\n\x0f B\x12\x0c     \r\n", " C\x12\x0c     \r\n"}));
    // No form feed: no page.
    EXPECT_EQ(pagesOf("linha 1\r\nlinha 2\r\n"), V{});
    EXPECT_EQ(pagesOf(""), V{});
    // Text after the last form feed belongs to no page.
    EXPECT_EQ(pagesOf("A\x0c\r\nresto\r\nmais"), (V{"A\x0c     \r\n"}));
}

TEST_F(PageTableTest, ALineOver1024BytesIsCut)
{
    const QByteArray line(2000, 'x');
    const std::vector<std::string> pages = pagesOf(line + "\x0c\r\nB\x0c");
    ASSERT_EQ(pages.size(), 1u); // the first page's form feed was cut away with the line
    EXPECT_EQ(pages[0], std::string(1024, 'x') + "     \r\nB\x0c     \r\n");
}

TEST_F(PageTableTest, TheTableLiesInTheTemporaryFolderUnderAFreeAlias)
{
    const QString folder = QString::fromStdString(place_.temporary().string()) + '/';
    PageTable first = createPageTable(folder);
    PageTable second = createPageTable(folder);
    EXPECT_EQ(first.alias, "TXTP");
    EXPECT_EQ(second.alias, "TXTP002");
    EXPECT_NE(first.dbfFile, second.dbfFile);
    EXPECT_TRUE(first.dbfFile.startsWith(folder));
    EXPECT_TRUE(std::filesystem::exists(first.memoFile.toStdString()));
    EXPECT_FALSE(first.area->isShared());
    EXPECT_EQ(first.area->structure(), (table::Structure{{"PAGINA", 'N', 5, 0}, {"TEXT", 'M', 10, 0}}));
    erasePageTable(first);
    EXPECT_EQ(freePageAlias(), "TXTP");
    erasePageTable(second);
    EXPECT_TRUE(place_.temporaryFiles().empty());
}

TEST(PageCodesTest, MemoExtensionAndCodeStrings)
{
    EXPECT_EQ(CMEMOEXT("DBFCDX"), ".FPT");
    EXPECT_EQ(CMEMOEXT("DBF"), ".DBT");
    EXPECT_EQ(CMEMOEXT("DBFNTX"), ".DBT");
    EXPECT_EQ(CMEMOEXT(), ".FPT");

    EXPECT_EQ(Command({"15"}), QByteArray("\x0f"));
    EXPECT_EQ(Command({"27,64"}), QByteArray("\x1b@"));
    EXPECT_EQ(Command({"27", "64"}), QByteArray("\x1b@"));
    EXPECT_EQ(Command({"15,,18"}), QByteArray("\x0f"));
    EXPECT_EQ(Command({"ESC", "12"}), QByteArray("ESC\x0c"));
    EXPECT_EQ(Command({}), QByteArray());
}

const QByteArray kFontTable = QByteArray("Courier New\x05" "17\x05" "9\x05" "0\x05" "0\x05" "0\x05" "0\x05"
                                         "Courier New\x05" "15\x05" "5\x05" "0\x05" "0\x05" "0\x05" "0\x05"
                                         "Courier New\x05" "15\x05" "10\x05" "0\x05" "0\x05" "0\x05" "0\x05"
                                         "Courier New\x05" "15\x05" "6\x05" "0\x05" "0\x05" "0\x05" "0\x05");
const QByteArray kHead = QByteArray("GTF\x05" "1\x07") + kFontTable + "\x07\x11" "0\x05";

QByteArray switchTo(int font, const char* colour = "0")
{
    return QByteArray("\x0f") + QByteArray::number(font) + "\x05\x10" + colour + "\x05";
}

TEST(GtfTest, APageWithoutCondensedTextStartsSmall)
{
    const GtfPage page = toGtf("\x12 A     \r\n B\x0c     \r\n", {}, Qt::black, true);
    EXPECT_FALSE(page.zoom);
    EXPECT_EQ(page.text, kHead + switchTo(1) + switchTo(1) + " A     \r\n B     \r\n\x07");
}

TEST(GtfTest, APageWithCondensedTextStartsZoomed)
{
    const GtfPage page = toGtf("\x12 A\r\n\x0f B\x12\x0c\r\n", {}, QColor(1, 2, 3), false);
    EXPECT_TRUE(page.zoom);
    const char* colour = "197121"; // 1 + 2 * 256 + 3 * 65536
    EXPECT_EQ(page.text, kHead + switchTo(3, colour) + switchTo(3, colour) + " A\r\n" + switchTo(4, colour) + " B" +
                             switchTo(3, colour) + "\r\n\x07");

    // Zoom off moves every switch to the small pair, and back.
    const QByteArray small = zoomGtf(page.text, false);
    EXPECT_EQ(small, kHead + switchTo(1, colour) + switchTo(1, colour) + " A\r\n" + switchTo(2, colour) + " B" +
                         switchTo(1, colour) + "\r\n\x07");
    EXPECT_EQ(zoomGtf(small, true), page.text);
}

TEST(GtfTest, AGtfTextComesBackUnchanged)
{
    const GtfPage first = toGtf("\x0f A\x0c", {}, Qt::black, false);
    const GtfPage again = toGtf(first.text, {}, Qt::black, false);
    EXPECT_EQ(again.text, first.text);
    EXPECT_FALSE(again.zoom);
}

TEST(GtfTest, ParsedBackIntoFontsAndRuns)
{
    const GtfDocument document = parseGtf(toGtf("\x12 A\r\n\x0f B\x0c", {}, Qt::black, false).text);
    ASSERT_EQ(document.fonts.size(), 4u);
    EXPECT_EQ(document.fonts[1].height, 15);
    EXPECT_EQ(document.fonts[1].width, 5);
    ASSERT_EQ(document.runs.size(), 2u);
    EXPECT_EQ(document.runs[0].font, 3);
    EXPECT_EQ(document.runs[0].text, " A\r\n");
    EXPECT_EQ(document.runs[1].font, 4);
    EXPECT_EQ(document.runs[1].text, " B");
    EXPECT_TRUE(parseGtf("not gtf").runs.empty());
}

TEST(PreviewOptionsTest, OptionsChangeOnlyByTheirRules)
{
    print::PrintScript printers(print::PrinterDevice{"fila", "driver", "\\\\servidor\\fila", {}, 180});
    EXPECT_EQ(SETMTXTPREVIEW(true, 5, 2, false, true), (PreviewOptions{true, 5, 2, false, true}));
    // Zero or less leaves the limit and the zoom; the spool follows the port.
    EXPECT_EQ(SETMTXTPREVIEW({}, 0, -1, {}, {}), (PreviewOptions{true, 5, 2, false, true}));
    EXPECT_EQ(SETMTXTPREVIEW(false, 3, 1, true, false), (PreviewOptions{false, 3, 1, true, false}));
    {
        print::PrintScript local(print::PrinterDevice{"local", "driver", "usb://printer", {}, 180});
        EXPECT_FALSE(SETMTXTPREVIEW().spool);
    }
    EXPECT_TRUE(SETMTXTPREVIEW().spool);
    SETMTXTPREVIEW(true, 5, 2, false, true);
}

} // namespace
} // namespace vz::preview
