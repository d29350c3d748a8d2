#include "preview/spool_page.h"

#include <gtest/gtest.h>

namespace vz::preview {
namespace {

// A page as the page table stores it: each line, five blanks, CR LF.
QByteArray stored(std::initializer_list<QByteArray> lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "     \r\n";
    return text;
}

const QByteArray kEnd("\x0c\x1a", 2);

TEST(SpoolBytesTest, FirstPageOfABook)
{
    const QByteArray page = stored({"\x12\x12", " EMPRESA LTDA", "\x0f Vazezar Edura Duvav", " TOTAL\x12\x0c"});
    EXPECT_EQ(spoolBytes(page), QByteArray("\x12\x12\r\n EMPRESA LTDA\r\n\x0f Vazezar Edura Duvav\r\n TOTAL\x12\r\n") + kEnd);
}

TEST(SpoolBytesTest, LaterPageStartsWithItsFirstCharacter)
{
    // Row 0 of a later page is the previous page's: its row 1 comes first.
    const QByteArray page = stored({" EMPRESA LTDA", "\x0f   indented", "\x12\x0c"});
    EXPECT_EQ(spoolBytes(page), QByteArray("EMPRESA LTDA\r\n\x0f   indented\r\n\x12\r\n") + kEnd);
}

TEST(SpoolBytesTest, LeadingEmptyLinesTabsAndIndentationGo)
{
    const QByteArray page = stored({"", "", QByteArray(65, ' ') + "TERMO DE ABERTURA", "\t  second", "\x0c"});
    EXPECT_EQ(spoolBytes(page), QByteArray("TERMO DE ABERTURA\r\n\t  second\r\n\r\n") + kEnd);
}

TEST(SpoolBytesTest, EveryFormFeedIsRemovedAndOneEndsThePage)
{
    const QByteArray page = stored({"A\x0c" "B", "\x0c\x0c"});
    EXPECT_EQ(spoolBytes(page), QByteArray("AB\r\n\r\n") + kEnd);
}

TEST(SpoolBytesTest, EmptyPageIsTheFormFeedAndEndOfFile)
{
    EXPECT_EQ(spoolBytes(QByteArray()), kEnd);
    EXPECT_EQ(spoolBytes(stored({"", "   "})), kEnd);
}

TEST(PrintedLinesTest, LongLinesWrapAtAWordBoundary)
{
    const QByteArray words = QByteArray(100, 'A') + ' ' + QByteArray(99, 'B');
    EXPECT_EQ(printedLines(stored({words})), (QList<QByteArray>{QByteArray(100, 'A'), QByteArray(99, 'B')}));
    // The blank right after position 180 ends a full line.
    const QByteArray full = QByteArray(180, 'C') + ' ' + "D";
    EXPECT_EQ(printedLines(stored({full})), (QList<QByteArray>{QByteArray(180, 'C'), "D"}));
    // No blank to wrap at: cut at 180.
    EXPECT_EQ(printedLines(stored({QByteArray(200, 'E')})), (QList<QByteArray>{QByteArray(180, 'E'), QByteArray(20, 'E')}));
    EXPECT_EQ(printedLines(stored({QByteArray(180, 'F')})), (QList<QByteArray>{QByteArray(180, 'F')}));
}

TEST(PrintedLinesTest, LinesEndOnlyAtCrLf)
{
    const QByteArray text("one\ntwo   \r\nthree\rfour\r\nlast");
    EXPECT_EQ(printedLines(text), (QList<QByteArray>{"one\ntwo", "three\rfour", "last"}));
}

} // namespace
} // namespace vz::preview
