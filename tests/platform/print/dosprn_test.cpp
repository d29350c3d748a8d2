#include "platform/print/dosprn.h"

#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

namespace vz::print {
namespace {

using namespace std::string_literals;

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DosPrnTest : public ::testing::Test {
protected:
    std::string bytesOf(const std::string& name) const { return readBytes(folder_.file(name)); }

    test::TempFolder folder_;
    test::ScopedWorkingFolder inFolder_{folder_.path()};
};

TEST_F(DosPrnTest, OnePageAsAReportWritesIt)
{
    TDosPrn prn(QStringLiteral("Relatorio Tela ABCDE.txt"));
    ASSERT_GE(prn.hDC(), 0);
    prn.StartPage();
    prn.Command(prn.cNormal);
    prn.Command(prn.cNormal);
    prn.Say(1, 1, QStringLiteral("EMPRESA"));
    prn.Command(prn.cCompress);
    prn.Say(2, 1, QStringLiteral("TITULO"));
    prn.Say(2, 10, QStringLiteral("P"));
    prn.Say(4, 3, QStringLiteral("fim "));
    prn.Command(prn.cNormal);
    prn.EndPage();
    EXPECT_TRUE(prn.End());
    EXPECT_EQ(bytesOf("RELATORIO TELA ABCDE.TXT"),
              "\x12\x12\r\n EMPRESA\x0f\r\n TITULO   P\r\n\r\n   fim \x12\x0c"s);
}

TEST_F(DosPrnTest, AHigherRowEndsThePageAndTheNextPageStartsOnTheFormFeedLine)
{
    TDosPrn prn(QStringLiteral("multi.txt"));
    prn.Say(1, 0, QStringLiteral("a"));
    prn.Say(3, 2, QStringLiteral("b"));
    prn.Command(prn.cNormal); // after the last text: stays on the first page
    prn.Say(1, 1, QStringLiteral("c"));
    prn.Say(2, 0, QStringLiteral("d"));
    prn.Say(1, 0, QStringLiteral("e"));
    prn.Command(prn.cNormal);
    prn.EndPage();
    prn.End();
    EXPECT_EQ(bytesOf("MULTI.TXT"), "\r\na\r\n\r\n  b\x12\x0c\r\n c\r\nd\x0c\r\ne\x12\x0c"s);
}

TEST_F(DosPrnTest, RowZeroAfterAPageEndGoesOnTheFormFeedLine)
{
    TDosPrn prn(QStringLiteral("zero.txt"));
    prn.Say(2, 0, QStringLiteral("x"));
    prn.EndPage();
    prn.Say(0, 2, QStringLiteral("y"));
    prn.Say(1, 0, QStringLiteral("z"));
    prn.End(); // the page left open is ended
    EXPECT_EQ(bytesOf("ZERO.TXT"), "\r\n\r\nx\x0c  y\r\nz\x0c"s);
}

TEST_F(DosPrnTest, GoingLeftOnARowWritesALoneCarriageReturnAndKeepsTheColumn)
{
    TDosPrn prn(QStringLiteral("left.txt"));
    prn.Say(1, 5, QStringLiteral("abc"));
    prn.Say(1, 2, QStringLiteral("de"));  // c stays 8, becomes 10
    prn.Say(1, 12, QStringLiteral("f"));  // two blanks from column 10
    prn.End();
    EXPECT_EQ(bytesOf("LEFT.TXT"), "\r\n     abc\rde  f\x0c"s);
}

TEST_F(DosPrnTest, EndWithNothingPositionedAddsNoPage)
{
    TDosPrn prn(QStringLiteral("end.txt"));
    prn.Say(1, 0, QStringLiteral("a"));
    prn.EndPage();
    prn.Command(prn.cNormal); // buffered with no position: not written
    EXPECT_TRUE(prn.End());
    EXPECT_EQ(bytesOf("END.TXT"), "\r\na\x0c"s);
}

TEST_F(DosPrnTest, CommandListsEndAtTheirFirstEmptyItem)
{
    const struct {
        QString codes;
        std::string bytes;
    } cases[] = {
        {QStringLiteral("27,64"), "\x1b\x40"s},
        {QStringLiteral("18,,15"), "\x12"s},
        {QStringLiteral(" 15, 18"), "\x0f\x12"s},
        {QStringLiteral(""), ""s},
        {QStringLiteral("27,"), "\x1b"s},
    };
    for (const auto& c : cases) {
        {
            TDosPrn prn(QStringLiteral("codes.txt"));
            prn.Command(c.codes);
            prn.EndPage();
            prn.End();
        }
        EXPECT_EQ(bytesOf("CODES.TXT"), c.bytes + "\x0c") << c.codes.toStdString();
    }
}

TEST_F(DosPrnTest, TextIsWrittenInOemBytes)
{
    TDosPrn prn(QStringLiteral("oem.txt"));
    prn.Say(0, 0, QStringLiteral("Ação É ª"));
    prn.Say(0, 10, QStringLiteral("|")); // the column counts bytes: 8 so far
    prn.End();
    EXPECT_EQ(bytesOf("OEM.TXT"), "A\x87\xc6o \x90 \xa6  |\x0c"s);
}

TEST_F(DosPrnTest, NamesGoToCapitalsAndANameWithoutADotGetsPrn)
{
    std::ofstream(folder_.file("OLD.TXT")) << "former contents";
    {
        TDosPrn prn(QStringLiteral("old.txt"));
        EXPECT_EQ(prn.fileName(), QStringLiteral("OLD.TXT"));
        EXPECT_EQ(bytesOf("OLD.TXT"), ""); // emptied at once
        prn.End();
    }
    TDosPrn plain(QStringLiteral("lista"));
    EXPECT_EQ(plain.fileName(), QStringLiteral("LISTA.PRN"));
    EXPECT_TRUE(std::filesystem::exists(folder_.file("LISTA.PRN")));
}

TEST_F(DosPrnTest, ADeviceFileIsOpenedUnderItsOwnName)
{
    TDosPrn port(QStringLiteral("/dev/null"));
    EXPECT_EQ(port.fileName(), QStringLiteral("/dev/null"));
    EXPECT_GE(port.hDC(), 0);
    port.Say(1, 0, QStringLiteral("X"));
    EXPECT_TRUE(port.End());
    EXPECT_TRUE(isDeviceFile(QStringLiteral("/dev/null")));
    EXPECT_FALSE(isDeviceFile(QString::fromStdString(folder_.file("LISTA.PRN").string())));
    EXPECT_FALSE(isDeviceFile(QStringLiteral("/dev")));
}

TEST_F(DosPrnTest, AFileThatCannotBeCreatedGivesNoHandleAndTheError)
{
    TDosPrn prn(QStringLiteral("missing/report.txt"));
    EXPECT_EQ(prn.hDC(), -1);
    EXPECT_EQ(prn.LastError(), ENOENT);
    prn.Say(1, 1, QStringLiteral("lost"));
    prn.EndPage();
    EXPECT_FALSE(prn.End());
    EXPECT_EQ(prn.LastError(), ENOENT);
}

TEST_F(DosPrnTest, AFailedWriteSetsTheError)
{
    std::filesystem::create_symlink("/dev/full", folder_.file("FULL.TXT")); // every write: no space
    TDosPrn prn(QStringLiteral("full.txt"));
    ASSERT_GE(prn.hDC(), 0);
    EXPECT_EQ(prn.LastError(), 0);
    prn.Say(1, 1, QStringLiteral("page"));
    prn.EndPage();
    EXPECT_EQ(prn.LastError(), ENOSPC);
    EXPECT_FALSE(prn.End());
}

} // namespace
} // namespace vz::print
