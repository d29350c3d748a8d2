/*
 * Checks totalize on the book fixture in four settings: an empty book, a large unfiltered book, a
 * browse filtered by period and account, and blank entries while another station holds a record
 * lock. Each test seeds entries through CompanyBook, opens the tables, calls totalize and reads
 * the entra, saida, saldo and vdatamov fields. Expected sums are kept as whole cents and compared
 * through Decimal::fromCents.
 */
#include "book_helper.h"
#include "support/other_station.h"
#include "entries/book.h"
#include "entries/filter.h"
#include "entries/totals.h"

#include <gtest/gtest.h>

namespace vz::entries::test {
namespace {

using text::Decimal;

class TotalsOnBook : public ::testing::Test {
protected:
    // Each TEST_F builds a fresh fixture, so every test gets its own book.
    CompanyBook book;
};

TEST_F(TotalsOnBook, EmptyBookGivesZerosAndAnEmptyDate)
{
    ASSERT_TRUE(openBookTables());
    const Totals totals = totalize();
    EXPECT_EQ(totals.entra, Decimal());
    EXPECT_EQ(totals.saida, Decimal());
    EXPECT_EQ(totals.saldo, Decimal());
    EXPECT_TRUE(totals.vdatamov.isEmpty());
}

// Many cents that binary fractions cannot hold sum exactly; other types are
// not summed; the date is the last one in date order, not in record order.
TEST_F(TotalsOnBook, SumsStoredAmountsExactlyInDateOrder)
{
    std::vector<Entry> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back({"20240110", i % 2 ? "S" : "E", 10 + i % 3, "001", "001", "", ""});
    // 9,999,999,999 cents with the latest date. It is counted in the expected entries and gives
    // the expected balance date.
    entries.push_back({"20240220", "E", 99'999'999'99, "001", "001", "LAST", ""});
    // Type X has the earliest date and the last record number, and its 5000 must appear in no sum.
    entries.push_back({"20240105", "X", 5000, "001", "001", "OTHER TYPE", ""});
    CompanyBook::addEntries(entries);
    ASSERT_TRUE(openBookTables());

    // Starts the entries at the large amount and replays the same parity rule, so saldo is checked
    // as entra - saida in exact integers.
    std::int64_t entra = 99'999'999'99, saida = 0;
    for (int i = 0; i < 1000; ++i)
        (i % 2 ? saida : entra) += 10 + i % 3;
    const Totals totals = totalize();
    EXPECT_EQ(totals.entra, Decimal::fromCents(entra));
    EXPECT_EQ(totals.saida, Decimal::fromCents(saida));
    EXPECT_EQ(totals.saldo, Decimal::fromCents(entra - saida));
    EXPECT_EQ(totals.vdatamov, day("20240220"));
}

TEST_F(TotalsOnBook, FilteredBrowseSumsOnlyItsEntriesAndKeepsTheFilter)
{
    // Only records 2, 3 and 5 pass the January, account 001 filter. That gives entries 110 + 1 =
    // 111, exit 45 and balance 66, and the latest visible date is 20240120 because record 4 on the
    // 25th is hidden.
    CompanyBook::addEntries({
        {"20240301", "E", 1000, "001", "001", "", ""}, // 1: outside
        {"20240110", "E", 110, "001", "001", "", ""},  // 2
        {"20240120", "S", 45, "001", "001", "", ""},   // 3
        {"20240125", "E", 999, "001", "002", "", ""},  // 4: other account
        {"20240105", "E", 1, "001", "001", "", ""},    // 5
    });
    ASSERT_TRUE(openBookTables());
    table::WorkArea& cai = selectBook();
    installFilter(cai, {day("20240101"), day("20240131"), "001", ""});
    const std::string text = cai.filterText();

    const Totals totals = totalize();
    EXPECT_EQ(totals.entra, Decimal::fromCents(111));
    EXPECT_EQ(totals.saida, Decimal::fromCents(45));
    EXPECT_EQ(totals.saldo, Decimal::fromCents(66));
    EXPECT_EQ(totals.vdatamov, day("20240120"));
    EXPECT_EQ(cai.ordNumber(), kOrderDate);
    EXPECT_EQ(cai.filterText(), text);
    // Record 5, dated the 5th, is the first filtered entry in date order.
    EXPECT_EQ(cai.recNo(), 5u) << "first entry of the filtered browse";
}

TEST_F(TotalsOnBook, BlankEntryIsRemovedUnlessAnotherStationHoldsIt)
{
    // Records 1, 3 and 4 have no date. Records 1 and 3 also have no amount, while record 4 has
    // 700.
    CompanyBook::addEntries({
        {"        ", "E", 0, "", "", "BLANK ONE", ""},
        {"20240110", "E", 500, "001", "001", "", ""},
        {"        ", "S", 0, "", "", "BLANK TWO", ""},
        {"        ", "E", 700, "", "", "NO DATE BUT AN AMOUNT", ""},
    });
    {
        // Another station holds a lock on record 3 for the length of this block.
        vz::test::OtherStation other(CompanyBook::bookPath(), table::OpenMode::Shared, vz::test::OtherStation::recordLock(3));
        ASSERT_TRUE(other.granted());
        ASSERT_TRUE(openBookTables());
        const Totals totals = totalize();
        // 500 from record 2 plus 700 from the dateless record 4. The date stays record 2's
        // 20240110 because record 4 has none.
        EXPECT_EQ(totals.entra, Decimal::fromCents(1200));
        EXPECT_EQ(totals.vdatamov, day("20240110"));
        // Closes this station's tables inside the block, while the other station still holds its
        // lock.
        table::closeAll();
    }
    ASSERT_TRUE(openBookTables());
    table::WorkArea& cai = selectBook();
    // With order 0 the walk is compared against record numbers in ascending order.
    cai.ordSetFocus(0);
    std::vector<std::uint32_t> left;
    for (cai.goTop(); !cai.eof(); cai.skip())
        left.push_back(cai.recNo());
    EXPECT_EQ(left, (std::vector<std::uint32_t>{2, 3, 4})) << "record 1 removed, 3 held elsewhere, 4 has an amount";
}

} // namespace
} // namespace vz::entries::test
