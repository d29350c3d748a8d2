#include "platform/text/codepage.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace vz::text;

namespace {

struct Letter {
    char16_t unicode;
    unsigned char windows1252;
    unsigned char cp850;
};

// The Portuguese letters with their bytes in the published code pages.
constexpr Letter kLetters[] = {
    {u'á', 225, 160}, {u'à', 224, 133}, {u'â', 226, 131}, {u'ã', 227, 198}, {u'é', 233, 130},
    {u'ê', 234, 136}, {u'í', 237, 161}, {u'ó', 243, 162}, {u'ô', 244, 147}, {u'õ', 245, 228},
    {u'ú', 250, 163}, {u'ü', 252, 129}, {u'ç', 231, 135}, {u'Á', 193, 181}, {u'À', 192, 183},
    {u'Â', 194, 182}, {u'Ã', 195, 199}, {u'É', 201, 144}, {u'Ê', 202, 210}, {u'Í', 205, 214},
    {u'Ó', 211, 224}, {u'Ô', 212, 226}, {u'Õ', 213, 229}, {u'Ú', 218, 233}, {u'Ü', 220, 154},
    {u'Ç', 199, 128}, {u'º', 186, 167}, {u'ª', 170, 166},
};

std::string byte(unsigned char b) { return std::string(1, static_cast<char>(b)); }

} // namespace

TEST(CodePage, PortugueseLettersConvertBothWays)
{
    for (const Letter& l : kLetters) {
        const QString text(QChar{l.unicode});
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toWindows1252(text), byte(l.windows1252));
        EXPECT_EQ(fromWindows1252(byte(l.windows1252)), text);
        EXPECT_EQ(toCp850(text), byte(l.cp850));
        EXPECT_EQ(fromCp850(byte(l.cp850)), text);
        EXPECT_EQ(windows1252ToCp850(byte(l.windows1252)), byte(l.cp850));
    }
}

TEST(CodePage, AsciiAndReportControlBytesPassUnchanged)
{
    std::string ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.push_back(static_cast<char>(b));
    EXPECT_EQ(windows1252ToCp850(ascii), ascii);
    EXPECT_EQ(toCp850(fromCp850(ascii)), ascii);
    EXPECT_EQ(toWindows1252(fromWindows1252(ascii)), ascii);
    EXPECT_EQ(fromCp850("\x12\x0f" "A\x0c\r\n"), QString::fromLatin1("\x12\x0f" "A\x0c\r\n"));
}

TEST(CodePage, EveryWindows1252ByteSurvivesTheTripThroughUnicode)
{
    // Table texts read and written back must keep their bytes, the five
    // undefined ones included.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    EXPECT_EQ(toCp850(fromCp850(all)), all);
    EXPECT_EQ(fromWindows1252("\x80\x8a\x9f"), QString::fromUtf8("€ŠŸ"));
}

TEST(CodePage, CharactersWithoutEquivalentBecomeTheSubstitute)
{
    struct Case {
        const char* utf8;
        std::string windows1252;
        std::string cp850;
    };
    const Case cases[] = {
        {"€", "\x80", "?"},
        {"→", "?", "?"},
        {"╬", "?", "\xce"},
        {"a😀b", "a?b", "a?b"}, // one character beyond 16 bits: one substitute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toWindows1252(QString::fromUtf8(c.utf8)), c.windows1252);
        EXPECT_EQ(toCp850(QString::fromUtf8(c.utf8)), c.cp850);
    }
    // Windows-1252 bytes with no OEM letter: the euro, the undefined bytes, quotes.
    EXPECT_EQ(windows1252ToCp850("\x80\x81\x93x\x94"), "???x?");
    EXPECT_EQ(windows1252ToCp850("\x83"), "\x9f"); // ƒ exists in both
    EXPECT_EQ(std::string(1, kSubstitute), "?");
}

TEST(CodePage, Cp850TableMatchesTheSystemConverter)
{
    QStringDecoder decoder("IBM850");
    if (!decoder.isValid())
        GTEST_SKIP() << "this Qt build has no IBM850 converter";
    // The upper half only: the system converter follows IBM's control-byte
    // arrangement (0x1A, 0x1C, 0x7F swapped), the published table keeps ASCII.
    for (int b = 0x80; b < 256; ++b) {
        const std::string one = byte(static_cast<unsigned char>(b));
        const QString expected = decoder.decode(QByteArrayView(one.data(), 1));
        EXPECT_EQ(fromCp850(one), expected) << "byte " << b;
    }
}

TEST(CodePage, IsWindows1252)
{
    EXPECT_TRUE(isWindows1252(u'a'));
    EXPECT_TRUE(isWindows1252(u'Ç'));
    EXPECT_TRUE(isWindows1252(QChar(0x20AC)));
    EXPECT_FALSE(isWindows1252(QChar(0x2192)));
    EXPECT_FALSE(isWindows1252(QChar(0x039C))); // capital of the micro sign
}
