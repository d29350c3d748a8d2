#include "preview/page_choice.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

namespace vz::preview {
namespace {

TEST(Str2Arr2Test, SplitsItemsAndRanges)
{
    const QString list = QStringLiteral("1,3,5-7") + QString(23, u' ');
    const std::vector<ListItem> items = STR2ARR2(list, QStringLiteral(","), QStringLiteral("-"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<QString>(items[0]), QStringLiteral("1"));
    EXPECT_EQ(std::get<QString>(items[1]), QStringLiteral("3"));
    EXPECT_EQ(std::get<QStringList>(items[2]), (QStringList{QStringLiteral("5"), QStringLiteral("7") + QString(23, u' ')}));
}

TEST(Str2Arr2Test, EdgesOfTheText)
{
    // No delimiter: one item. Empty items stay. Without a sub-delimiter "-" is text.
    EXPECT_EQ(STR2ARR2(QStringLiteral("12")), (std::vector<ListItem>{QStringLiteral("12")}));
    EXPECT_EQ(STR2ARR2(QStringLiteral(",4,")),
              (std::vector<ListItem>{QString(), QStringLiteral("4"), QString()}));
    EXPECT_EQ(STR2ARR2(QStringLiteral("2-3")), (std::vector<ListItem>{QStringLiteral("2-3")}));
    EXPECT_EQ(STR2ARR2(QStringLiteral("2-3-4;9"), QStringLiteral(";"), QStringLiteral("-")),
              (std::vector<ListItem>{QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                                     QStringLiteral("9")}));
}

TEST(PageNumberTest, ValueOfTheTypedText)
{
    EXPECT_EQ(pageNumberOf(QStringLiteral("  12  ")), 12);
    EXPECT_EQ(pageNumberOf(QStringLiteral("7A")), 7);
    EXPECT_EQ(pageNumberOf(QStringLiteral("ABC")), 0);
    EXPECT_EQ(pageNumberOf(QString(30, u' ')), 0);
    EXPECT_GT(pageNumberOf(QStringLiteral("99999999999999999999")), 1'000'000); // names no page, no overflow
}

struct SequenceCase {
    const char* name;
    PrintRequest request;
    int pageCount;
    std::vector<int> pages;
};

void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

PrintRequest listOf(const char* list, int copies = 1)
{
    return {static_cast<int>(PageChoice::List), 1, 1, QString::fromLatin1(list).leftJustified(30), copies};
}

class PageSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PageSequenceTest, SendsThePagesInOrder)
{
    const SequenceCase& c = GetParam();
    EXPECT_EQ(pageSequence(c.request, c.pageCount, 3), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PageSequenceTest,
    ::testing::Values(
        SequenceCase{"All", {1, 1, 5, {}, 1}, 5, {1, 2, 3, 4, 5}},
        SequenceCase{"TwoCopiesOfAll", {1, 1, 2, {}, 2}, 2, {1, 2, 1, 2}},
        SequenceCase{"Shown", {2, 1, 5, {}, 1}, 5, {3}},
        SequenceCase{"Even", {3, 1, 5, {}, 1}, 5, {2, 4}},
        SequenceCase{"EvenOfOnePage", {3, 1, 1, {}, 1}, 1, {}},
        SequenceCase{"Odd", {4, 1, 5, {}, 1}, 5, {1, 3, 5}},
        SequenceCase{"Range", {5, 2, 4, {}, 1}, 5, {2, 3, 4}},
        SequenceCase{"ListOfItemsAndRange", listOf("1,3,5-7"), 8, {1, 3, 5, 6, 7}},
        SequenceCase{"RangeAlone", listOf("5-7"), 8, {5, 6, 7}},
        SequenceCase{"RangeBackwards", listOf("7-5"), 8, {}},
        SequenceCase{"RangeFromZero", listOf("0-3"), 8, {}},
        SequenceCase{"RangeWithoutEnd", listOf("4-"), 8, {}},
        SequenceCase{"PagePastTheEnd", listOf("9"), 5, {9}},
        SequenceCase{"RangePastTheEnd", listOf("4-99999"), 5, {4, 5}},
        SequenceCase{"EmptyList", listOf(""), 5, {0}},
        SequenceCase{"TextItem", listOf("2,X"), 5, {2, 0}},
        SequenceCase{"TwoCopiesOfTheList", listOf("2,4", 2), 5, {2, 4, 2, 4}}),
    vz::test::CaseName());

} // namespace
} // namespace vz::preview
