// The rules of the work area's parts that hold without a table: the key span
// a filter's days give, and the pending record's committed keys and given-up changes.
#include "platform/table/filter_bounds.h"
#include "platform/table/pending_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vz::table {
namespace {

// Each case gives a key, a walk direction (1 forward, -1 backward) and the two expected answers.
// The bounds are compared with the key's leading characters, so "20200401AAA" counts as
// "20200401". Walking forward, a key below the first bound is short of the span, and one that
// reaches the second bound is past it, so the second bound itself is excluded. Walking backward,
// the two answers swap. An empty bound sets no limit on its side, so "99991231" is not past
// fromOnly.
TEST(KeySpanTest, PastAndShortOfComparePrefixesInTheWalksDirection)
{
    const KeySpan both{"20200301", "20200401"};
    const KeySpan fromOnly{"20200301", ""};
    const KeySpan afterOnly{"", "20200401"};
    struct Case {
        const KeySpan* span;
        std::string key;
        int direction;
        bool past, shortOf;
    };
    const Case cases[] = {
        {&both, "20200228ABC", 1, false, true},
        {&both, "20200301", 1, false, false},
        {&both, "20200331ZZZ", 1, false, false},
        {&both, "20200401", 1, true, false},
        {&both, "20200401AAA", 1, true, false},
        {&both, "20200228ABC", -1, true, false},
        {&both, "20200301AAA", -1, false, false},
        {&both, "20200401", -1, false, true},
        {&fromOnly, "99991231", 1, false, false},
        {&fromOnly, "20200101", 1, false, true},
        {&fromOnly, "20200101", -1, true, false},
        {&afterOnly, "00000000", -1, false, false},
        {&afterOnly, "20200401", 1, true, false},
        {&afterOnly, "20200401", -1, false, true},
    };
    for (const Case& c : cases) {
        const KeyEntry entry{c.key, 7};
        EXPECT_EQ(c.span->past(entry, c.direction), c.past) << c.key << " " << c.direction;
        EXPECT_EQ(c.span->shortOf(entry, c.direction), c.shortOf) << c.key << " " << c.direction;
    }
}

TEST(PendingRecordTest, KeysCapturedBeforeTheFirstChangeHoldUntilTheWrite)
{
    // A shared append hands over the keys it was written with, so the record starts clean.
    // beginChange takes the bytes as they were before the change. The first change of a clean
    // record asks for its keys, and the old index entries are found from them.
    PendingRecord pending;
    pending.appended(4, "    ", {"A", "1"}, false); // a shared append: written with its keys
    EXPECT_FALSE(pending.dirty());
    pending.beginChange("    ");
    ASSERT_TRUE(pending.needsKeys());
    pending.captureKeys({"A", "1"});
    pending.changed();
    pending.beginChange(" A1 "); // a second change of the same record keeps the keys as indexed
    EXPECT_FALSE(pending.needsKeys());
    // For each order, the new keys are compared with the ones captured before the first change.
    // Only the second order went from "1" to "2".
    EXPECT_EQ(pending.changedOrders({"A", "2"}), (std::vector<bool>{false, true}));
    EXPECT_EQ(pending.oldKeys(), (std::vector<std::string>{"A", "1"}));
    // written makes the new keys the indexed ones, so afterwards nothing differs and the record is
    // clean.
    pending.written({"A", "2"});
    EXPECT_FALSE(pending.dirty());
    EXPECT_EQ(pending.changedOrders({"A", "2"}), (std::vector<bool>{false, false}));
}

// An exclusive append has no keys in the index yet. Every order counts as changed, even one whose
// key is empty, and there is no old key to remove until written records the keys the append put
// in.
TEST(PendingRecordTest, AnExclusiveAppendChangesEveryOrderAndRemovesNoKey)
{
    PendingRecord pending;
    pending.appended(4, "    ", {"", ""}, true);
    EXPECT_TRUE(pending.dirty());
    EXPECT_TRUE(pending.appending());
    EXPECT_EQ(pending.changedOrders({"", "X"}), (std::vector<bool>{true, true}));
    EXPECT_TRUE(pending.oldKeys().empty());
    pending.written({"", "X"});
    EXPECT_FALSE(pending.appending());
    EXPECT_EQ(pending.oldKeys(), (std::vector<std::string>{"", "X"}));
}

// A failed write gives the change up: what the record goes back to.
TEST(PendingRecordTest, AGivenUpChangeGoesBackToTheRecordBeforeIt)
{
    struct Case {
        const char* name;
        std::function<void(PendingRecord&)> before; // up to the change
        std::uint32_t failed;                        // the record whose write failed
        std::optional<std::string> back;
    };
    // giveUp returns the bytes to put back into the failed record, or nothing. A rewrite goes back
    // to its old bytes. The first write of a shared append goes back to a blank record marked
    // deleted. An exclusive append needs nothing put back.
    const Case cases[] = {
        {"a rewrite", [](PendingRecord& p) { p.beginChange(" OLD"); }, 2, " OLD"},
        {"the first write of a shared append", [](PendingRecord& p) { p.appended(4, "    ", {}, false); }, 4, "*   "},
        {"a shared append written into by another station meanwhile",
         [](PendingRecord& p) {
             p.appended(4, "    ", {}, false);
             p.beginChange(" NEW");
         },
         4, " NEW"},
        {"another record after a shared append",
         [](PendingRecord& p) {
             p.appended(4, "    ", {}, false);
             p.beginChange("    ");
         },
         3, "    "},
        {"a shared append written once already",
         [](PendingRecord& p) {
             p.appended(4, "    ", {}, false);
             p.changed();
             p.written({});
             p.beginChange("    ");
         },
         4, "    "},
        {"an exclusive append", [](PendingRecord& p) { p.appended(4, "    ", {}, true); }, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingRecord pending;
        c.before(pending);
        // Every case ends with the keys captured and the change marked, so giveUp always meets a
        // dirty record that has its keys.
        pending.captureKeys({});
        pending.changed();
        EXPECT_EQ(pending.giveUp(c.failed), c.back);
        EXPECT_FALSE(pending.dirty()) << "a given-up change is not written later";
        EXPECT_FALSE(pending.appending());
        EXPECT_TRUE(pending.needsKeys()) << "the index may hold either keys";
    }
}

TEST(PendingRecordTest, OnlyTheFirstWriteAfterTheHeaderCountsAsTheTablesChange)
{
    PendingRecord pending;
    // noteWrite answers true only for the first write since the header was last written. modified
    // stays set until headerWritten clears it.
    EXPECT_TRUE(pending.noteWrite());
    EXPECT_FALSE(pending.noteWrite());
    EXPECT_TRUE(pending.modified());
    pending.headerWritten();
    EXPECT_FALSE(pending.modified());
    EXPECT_TRUE(pending.noteWrite());
}

} // namespace
} // namespace vz::table
