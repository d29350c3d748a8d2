/*
 * Checks the period filter in two ways. First, filterText alone is checked for every mix of blank
 * and filled account and history codes. Second, installFilter is run on an opened book of seven
 * entries, where the compiled filter, its text re-applied through setFilter, and the visible
 * records must all agree. FilterOnBook seeds the entries before opening the tables, and its
 * visible helper walks the work area from top to end in the current order and filter. Other tests
 * check that installFilter stores the period in the variables the text reads, and that
 * removeFilter drops only the filter.
 */
#include "book_helper.h"
#include "entries/book.h"
#include "entries/filter.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz::entries::test {
namespace {

// The base clause keeps a trailing space, so each code clause adds a second space before .and.,
// and the account clause always comes before the history clause. Three blanks and an empty string
// both add no clause: {"001", "   "} gives the base plus " .and. codicon='001'".
TEST(FilterText, EachCombinationOfCodes)
{
    struct Case {
        QString codicon, codihis;
        std::string text;
    };
    const std::vector<Case> cases{
        {"   ", "   ", "datamov>=vdataini .and. datamov<=vdatafim "},
        {"001", "   ", "datamov>=vdataini .and. datamov<=vdatafim  .and. codicon='001'"},
        {"   ", "005", "datamov>=vdataini .and. datamov<=vdatafim  .and. codihis='005'"},
        {"001", "005", "datamov>=vdataini .and. datamov<=vdatafim  .and. codicon='001' .and. codihis='005'"},
        {"", "", "datamov>=vdataini .and. datamov<=vdatafim "},
    };
    // The streamed codes name the failing case, since the expected texts differ only in their
    // tails.
    for (const Case& c : cases)
        EXPECT_EQ(filterText({day("20240101"), day("20240131"), c.codicon, c.codihis}), c.text)
            << c.codicon.toStdString() << "/" << c.codihis.toStdString();
}

class FilterOnBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Record numbers 1..7; the period is January 2024.
        CompanyBook::addEntries({
            {"20231231", "E", 100, "005", "001", "BEFORE", ""},
            {"20240101", "S", 200, "005", "001", "FIRST DAY", ""},
            {"20240115", "E", 300, "006", "001", "OTHER HISTORY", ""},
            {"20240115", "E", 400, "005", "002", "OTHER ACCOUNT", ""},
            {"20240131", "E", 500, "005", "001", "LAST DAY", ""},
            {"20240201", "E", 600, "005", "001", "AFTER", ""},
            {"        ", "E", 700, "005", "001", "NO DATE", ""},
        });
        // A fatal failure here makes gtest skip the test body, so no test runs on tables that did
        // not open.
        ASSERT_TRUE(openBookTables());
    }

    // Moves the record pointer and leaves it past the last record, so a caller that checks the
    // current record must do so before calling this.
    static std::vector<std::uint32_t> visible(table::WorkArea& cai)
    {
        std::vector<std::uint32_t> records;
        for (cai.goTop(); !cai.eof(); cai.skip())
            records.push_back(cai.recNo());
        return records;
    }

    // Constructed before SetUp runs and held for the whole test.
    CompanyBook book;
};

// The compiled condition shows exactly what its text, read as an expression
// over the same variables, shows.
TEST_F(FilterOnBook, CompiledConditionAgreesWithItsText)
{
    struct Case {
        QString codicon, codihis;
        std::vector<std::uint32_t> records; // in date-and-type order
    };
    // Only records 2 to 5 fall in January. Record 4 has account 002 and record 3 has history 006,
    // so account 001 drops 4, history 005 drops 3, and both together keep {2, 5}.
    const std::vector<Case> cases{
        {"   ", "   ", {2, 3, 4, 5}},
        {"001", "   ", {2, 3, 5}},
        {"   ", "005", {2, 4, 5}},
        {"001", "005", {2, 5}},
        {"009", "   ", {}},
    };
    table::WorkArea& cai = selectBook();
    for (const Case& c : cases) {
        const PeriodFilter filter{day("20240101"), day("20240131"), c.codicon, c.codihis};
        installFilter(cai, filter);
        // installFilter switches the area to the date-and-type order.
        EXPECT_EQ(cai.ordNumber(), kOrderDateType);
        EXPECT_EQ(cai.filterText(), filterText(filter));
        // With no visible record the pointer sits one past the last record, which is 8 for this
        // seven-record book.
        EXPECT_EQ(cai.recNo(), c.records.empty() ? cai.lastRec() + 1 : c.records.front()) << "first entry current";
        EXPECT_EQ(visible(cai), c.records);

        // Re-applies the bare text, which reads vdataini and vdatafim as variables. It selects the
        // same records only because installFilter has left them holding this case's period.
        cai.setFilter(filterText(filter));
        EXPECT_EQ(visible(cai), c.records) << filterText(filter);
    }
}

TEST_F(FilterOnBook, VariablesOfTheTextHoldThePeriod)
{
    installFilter(selectBook(), {day("20240101"), day("20240131"), "", ""});
    EXPECT_EQ(table::memvars::get("VDATAINI")->date(), day("20240101"));
    EXPECT_EQ(table::memvars::get("VDATAFIM")->date(), day("20240131"));
}

TEST_F(FilterOnBook, RemovingKeepsTheOrderAndGoesToTheFirstEntry)
{
    table::WorkArea& cai = selectBook();
    // A one-day period hides all but records 3 and 4, so seeing all seven afterwards shows the
    // filter is gone.
    installFilter(cai, {day("20240115"), day("20240115"), "", ""});
    removeFilter(cai);
    EXPECT_EQ(cai.filterText(), "");
    EXPECT_EQ(cai.ordNumber(), kOrderDateType);
    EXPECT_EQ(visible(cai).size(), 7u);
    cai.goTop();
    EXPECT_EQ(cai.recNo(), 7u) << "the empty date sorts first";
}

} // namespace
} // namespace vz::entries::test
