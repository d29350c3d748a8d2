/*
 * Checks the FTP text helpers: building PORT, parsing 227, quotes, listings, argument safety and
 * the status-name table. Each test feeds literal inputs to one function and compares its result,
 * including the inputs it must reject.
 */
#include "ftp/ftp_status.h"
#include "ftp/ftp_text.h"
#include "ftp/ftptransfer.h"

#include <gtest/gtest.h>

namespace vz::ftp {
namespace {

TEST(FtpText, PortCommandSpellsAddressAndPortAsSixNumbers)
{
    // The port is split into high and low bytes: 4660 = 18*256+52, and 255 gives 0,255.
    EXPECT_EQ(portCommand(QHostAddress("192.168.0.5"), 4660), "PORT 192,168,0,5,18,52");
    EXPECT_EQ(portCommand(QHostAddress("127.0.0.1"), 65535), "PORT 127,0,0,1,255,255");
    EXPECT_EQ(portCommand(QHostAddress("10.0.0.1"), 255), "PORT 10,0,0,1,0,255");
}

TEST(FtpText, PasvReplyGivesAddressAndPort)
{
    struct Case {
        const char* reply;
        const char* ip;
        int port;
    };
    // Blanks after the commas and a trailing dot are accepted. With no brackets or only five
    // numbers nothing is returned. A non-number or a value over 255 in the port keeps the address
    // but gives port 0.
    const Case cases[] = {
        {"227 Entering Passive Mode (127,0,0,1,18,52).", "127.0.0.1", 4660},
        {"227 Entering Passive Mode (10, 1, 2, 3, 0, 21)", "10.1.2.3", 21},
        {"227 =192,168,0,9,4,1 without brackets", "", 0},
        {"227 Entering Passive Mode (127,0,0,1,18)", "", 0},
        {"227 Entering Passive Mode (127,0,0,1,x,52)", "127.0.0.1", 0},
        {"227 Entering Passive Mode (127,0,0,1,256,0)", "127.0.0.1", 0},
    };
    for (const Case& c : cases) {
        const PasvAddress address = parsePasvReply(QString::fromLatin1(c.reply));
        EXPECT_EQ(address.ip, c.ip) << c.reply;
        EXPECT_EQ(address.port, c.port) << c.reply;
    }
}

TEST(FtpText, QuotedTextIsBetweenTheFirstTwoQuotes)
{
    EXPECT_EQ(quotedText(R"(257 "/pasta/sub" is the current directory.)"), "/pasta/sub");
    // Empty quotes and an unclosed quote both give an empty string.
    EXPECT_EQ(quotedText(R"(257 "" empty)"), "");
    EXPECT_EQ(quotedText("257 no quotes here"), "");
    EXPECT_EQ(quotedText(R"(257 "unclosed)"), "");
}

TEST(FtpText, ListingSplitsAtItsLineEndsAndDropsAnUnendedTail)
{
    // Lines are trimmed, a bare "\n" also ends a line, and a tail with no line end is dropped.
    EXPECT_EQ(splitListing("  um  \r\ndois\r\ntres"), (QStringList{"um", "dois"}));
    EXPECT_EQ(splitListing("um\ndois\n"), (QStringList{"um", "dois"}));
    // The NUL inside "u\0m" is removed, leaving "um".
    EXPECT_EQ(splitListing(QByteArray("u\0m\r\n", 5)), QStringList{"um"});
    EXPECT_EQ(splitListing("sem fim"), QStringList{});
    EXPECT_EQ(splitListing(""), QStringList{});
}

TEST(FtpText, SizeComesFromEitherListingStyle)
{
    // The size is read from both DOS-style and Unix-style lines. A <DIR> entry or a line without a
    // size gives 0.
    EXPECT_EQ(listingSize("12-14-26  06:00PM              3145728 grande.bin"), 3145728);
    EXPECT_EQ(listingSize("12-14-26  06:00PM       <DIR>          pasta"), 0);
    EXPECT_EQ(listingSize("-rw-r--r--   1 caixa    caixa     3145851 Dec 14 18:00 grande.bin"), 3145851);
    EXPECT_EQ(listingSize("total"), 0);
}

TEST(FtpText, LineBreaksAndNulsAreUnsafe)
{
    EXPECT_TRUE(isSafeFtpArgument("pasta com espaço/arquivo.zip"));
    EXPECT_FALSE(isSafeFtpArgument("a\r\nDELE b"));
    EXPECT_FALSE(isSafeFtpArgument("a\nb"));
    EXPECT_FALSE(isSafeFtpArgument("a\rb"));
    EXPECT_FALSE(isSafeFtpArgument(QStringLiteral("a") + QChar(0)));
}

TEST(FtpText, NtrimWritesTheNumberWithoutBlanks)
{
    EXPECT_EQ(NTRIM(4660), "4660");
    EXPECT_EQ(NTRIM(0), "0");
    EXPECT_EQ(NTRIM(-12), "-12");
}

TEST(FtpStatusNames, TableHoldsEveryStatusPaddedInOrder)
{
    StatusNames names;
    BUILDCODEARRS(names);
    // The table has 53 entries. ACODES is not in numeric order: code 126 sits at index 27, between
    // 26 and 27, so every later index is off by one from its code.
    ASSERT_EQ(names.ADESC.size(), 53);
    ASSERT_EQ(names.ACODES.size(), 53);
    EXPECT_EQ(names.ADESC[0], "ST_CLOSED     ");
    EXPECT_EQ(names.ACODES[26], 26);
    EXPECT_EQ(names.ACODES[27], 126);
    EXPECT_EQ(names.ACODES[28], 27);
    for (const QString& name : std::as_const(names.ADESC))
        EXPECT_EQ(name.size(), 14) << name.toStdString();
    EXPECT_EQ(CODEDESC(126, names), "ST_DIRREADY   ");
    EXPECT_EQ(CODEDESC(51, names), "ST_RMDIRBAD   ");
    // An unknown code and an empty table both give "N/A", padded the same way.
    EXPECT_EQ(CODEDESC(99, names), "N/A          ");
    EXPECT_EQ(CODEDESC(1, StatusNames{}), "N/A          ");
    // The routine appends: a second call doubles the table.
    BUILDCODEARRS(names);
    // 106 = 2 * 53, so the second call appended rather than rebuilt.
    EXPECT_EQ(names.ACODES.size(), 106);
}

} // namespace
} // namespace vz::ftp
