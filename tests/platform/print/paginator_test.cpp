#include "platform/print/paginator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::print {
namespace {

// A run of lines of the given heights on pages whose body begins on row 8, a
// foot of `footRows` after a line that reaches the foot row: where each line
// stands as "page:row", and "foot page:row" for each foot.
std::vector<std::string> layOut(const std::vector<int>& heights, int footRows, int footRow = Paginator::kFootRow)
{
    std::vector<std::string> out;
    int row = 0;
    int page = 0;
    Paginator pages(row, Paginator::kTextStart, footRow);
    for (int height : heights) {
        pages.beforeLine([&] {
            ++page;
            return 8;
        });
        out.push_back(std::to_string(page) + ":" + std::to_string(row));
        row += height;
        if (footRows > 0 && pages.atFoot()) {
            out.push_back("foot " + std::to_string(page) + ":" + std::to_string(row));
            row += footRows;
        }
    }
    return out;
}

TEST(PaginatorTest, ListsBreakAfterRow60)
{
    // No foot: rows 8 to 60 hold 53 lines, the 54th begins page 2.
    const std::vector<std::string> lines = layOut(std::vector<int>(54, 1), 0);
    EXPECT_EQ(lines.front(), "1:8");
    EXPECT_EQ(lines[52], "1:60");
    EXPECT_EQ(lines[53], "2:8");
}

TEST(PaginatorTest, BooksCarryForwardFromRow58)
{
    struct Case {
        const char* what;
        std::vector<int> heights;
        std::vector<std::string> tail; // the last entries of the lay-out
    };
    std::vector<int> fifty(50, 1);
    std::vector<int> twoAtTheEnd(49, 1);
    twoAtTheEnd.push_back(2);
    std::vector<int> twoBefore(48, 1);
    twoBefore.push_back(2);
    const std::vector<Case> cases = {
        {"fifty one-row lines end on row 57", fifty, {"1:57", "foot 1:58"}},
        {"a two-row line on rows 57 and 58", twoAtTheEnd, {"1:57", "foot 1:59"}},
        {"a two-row line on rows 56 and 57", twoBefore, {"1:55", "1:56", "foot 1:58"}},
    };
    for (const Case& c : cases) {
        std::vector<int> heights = c.heights;
        heights.push_back(1); // the next line begins the next page
        const std::vector<std::string> lines = layOut(heights, 5);
        ASSERT_GE(lines.size(), c.tail.size() + 1) << c.what;
        const std::vector<std::string> tail(lines.end() - static_cast<long>(c.tail.size()) - 1, lines.end() - 1);
        EXPECT_EQ(tail, c.tail) << c.what;
        EXPECT_EQ(lines.back(), "2:8") << c.what;
    }
}

TEST(PaginatorTest, AFootOfOneRowRepeatsUntilThePageIsFull)
{
    // The summaries' rule: a mark after each line from row 58 on, the page
    // full once the row passes 60.
    const std::vector<std::string> lines = layOut(std::vector<int>(52, 1), 1);
    const std::vector<std::string> expected = {"1:57", "foot 1:58", "1:59", "foot 1:60", "2:8"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), expected);
}

TEST(PaginatorTest, AReportsOwnFootRow)
{
    // The ledger's printer object: its carried-forward lines from row 58, the books' others from 59.
    const std::vector<std::string> at59 = layOut(std::vector<int>(52, 1), 2, 59);
    EXPECT_EQ(at59[50], "1:58");
    EXPECT_EQ(at59[51], "foot 1:59");
}

} // namespace
} // namespace vz::print
