/*
 * Checks the search of the cash book by date. A hit lands on the day's first entry in
 * date-and-type order with two tones and no box. A miss shows an information box, makes no sound
 * and returns to the first entry.
 */
#include "book_helper.h"
#include "entries/book.h"
#include "entries/date_search.h"
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"

#include <gtest/gtest.h>

namespace vz::entries::test {
namespace {

using os::sound::Tone;

class DateSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Record numbers deliberately differ from date order, so the search must go through the
        // index.
        CompanyBook::addEntries({
            {"20240210", "E", 100, "001", "001", "", ""}, // 1
            {"20240115", "S", 200, "001", "001", "", ""}, // 2: the exit comes first in the file
            {"20240115", "E", 300, "001", "001", "", ""}, // 3
            {"20240101", "E", 400, "001", "001", "", ""}, // 4
        });
        ASSERT_TRUE(openBookTables());
    }
    CompanyBook book;
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
};

TEST_F(DateSearch, LandsOnTheEntryBeforeTheExitOfTheDay)
{
    // The earliest date, 20240101, is record 4, the last in the file.
    const std::uint32_t first = startDateSearch();
    EXPECT_EQ(first, 4u);
    EXPECT_TRUE(searchDate(day("20240115"), first));
    // Records 2 and 3 share 20240115. Landing on 3, the E, shows the date-and-type order puts
    // entries before exits within a day.
    EXPECT_EQ(selectBook().recNo(), 3u);
    EXPECT_EQ(selectBook().ordNumber(), kOrderDateType);
    EXPECT_EQ(sounds.tones(), (std::vector<Tone>{{1000, 1}, {2000, 1}}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DateSearch, MissSaysSoAndGoesBackToTheFirstEntry)
{
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderHistoryCode);
    cai.goBottom();
    const std::uint32_t first = startDateSearch();
    // 20240116 lies between stored dates and is not rounded to a neighbour. The cursor goes back
    // to the first entry even though it had been moved to the bottom under another order.
    EXPECT_FALSE(searchDate(day("20240116"), first));
    EXPECT_EQ(cai.recNo(), first);
    EXPECT_EQ(boxes.shown(),
              (std::vector<gui::ShownBox>{{gui::BoxKind::Info, "Data não foi encontrada !!!", "Informação"}}));
    EXPECT_TRUE(sounds.tones().empty());
}

} // namespace
} // namespace vz::entries::test
