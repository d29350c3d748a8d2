// Walks with a filter on the date an order's key begins with start at the
// first day the filter can accept and stop after the last. These check that
// they show exactly the records a walk in record order shows, in key order,
// both ways, for filters that bound the date and for look-alikes that must not.
#include "platform/io/piece_reads.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/wait.h>
#include <random>
#include <unistd.h>

namespace vz::table {
namespace {

// Three thousand rows drawn over 1000 days give about three rows a day, so most days in a span
// hold several keys whose ties are ordered by record number.
constexpr int kRows = 3000;
const Date kFirstDay = *Date::fromYmd(2020, 1, 1);

// Equality covers both key and record number, so a walk must match the expected one in records and
// in their order, not just in count.
struct Row {
    std::string key;
    std::uint32_t recno;
    bool operator==(const Row&) const = default;
};

// SetUp builds a fixed table with three tags, hides deleted records and sets VDATAINI and
// VDATAFIN, the variables the filter texts name.
class FilterSpan : public ::testing::Test {
protected:
    void SetUp() override
    {
        memvars::clearAll();
        create(table, {{"DATAMOV", 'D', 8, 0}, {"TIPOMOV", 'C', 1, 0}, {"CODICON", 'C', 3, 0}});
        WorkArea* a = use(table, "SETUP", OpenMode::Exclusive);
        // A fixed seed gives the same table on every run, so a failing filter and order can be
        // repeated.
        std::mt19937 rng(11);
        for (int i = 1; i <= kRows; ++i) {
            ASSERT_TRUE(a->append());
            // About three rows a day over three years; some without a date.
            a->put("DATAMOV", Value(rng() % 40 == 0 ? Date() : kFirstDay.addDays(static_cast<int>(rng() % 1000))));
            a->put("TIPOMOV", Value(rng() % 2 ? "E" : "S"));
            a->put("CODICON", Value(std::to_string(100 + rng() % 30)));
            // About one row in ten is deleted; with deleted rows hidden, the walks and the
            // record-order reference must all skip them.
            if (rng() % 10 == 0)
                a->deleteRecord();
        }
        a->commit();
        // Tags are created in this order, which keyHere takes as orders 1 to 3: the date alone,
        // the date as text plus the type, and the account code, whose key does not begin with a
        // date and so gives no span to use.
        a->ordCreate({}, {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"}, {"livcai4", "codicon"}});
        closeAll();
        setDeletedHidden(true);
        // The default period runs from day 200 to day 420 after kFirstDay.
        setDays(kFirstDay.addDays(200), kFirstDay.addDays(420));
    }
    // Variables and the deleted setting are process-wide, so they are reset for the tests that
    // follow.
    void TearDown() override
    {
        closeAll();
        memvars::clearAll();
        setDeletedHidden(false);
    }

    static void setDays(Date first, Date last)
    {
        memvars::set("VDATAINI", Value(first));
        memvars::set("VDATAFIN", Value(last));
    }

    // The order's key of the current record, as the walk's order sorts it.
    static std::string keyHere(WorkArea& a, int order)
    {
        // Order 1 sorts by date, so the Julian day is zero-padded to twelve digits to make text
        // order equal number order; for example day 2458850 becomes "000002458850".
        switch (order) {
        case 1: {
            const Date d = a.get("DATAMOV").date();
            char text[24];
            std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(d.julian()));
            return text;
        }
        // A dtos date is fixed-width digits, so "20200719E" sorts by day first and then by type.
        case 2: return a.get("DATAMOV").date().dtos() + a.get("TIPOMOV").bytes();
        default: return a.get("CODICON").bytes();
        }
    }

    // What the filter shows, found by a walk in record order (no key span
    // there), sorted as the order sorts.
    static std::vector<Row> expected(WorkArea& a, int order)
    {
        // Focus 0 is record order, the walk with no key span, so it serves as the reference for
        // what the filter truly accepts.
        a.ordSetFocus(0);
        std::vector<Row> rows;
        for (a.goTop(); !a.eof(); a.skip())
            rows.push_back({keyHere(a, order), a.recNo()});
        // Equal keys are ordered by record number, which is how the tags are expected to order
        // ties.
        std::sort(rows.begin(), rows.end(),
                  [](const Row& x, const Row& y) { return x.key != y.key ? x.key < y.key : x.recno < y.recno; });
        return rows;
    }

    static std::vector<Row> walk(WorkArea& a, int order, int direction)
    {
        a.ordSetFocus(order);
        std::vector<Row> rows;
        if (direction > 0) {
            for (a.goTop(); !a.eof(); a.skip())
                rows.push_back({keyHere(a, order), a.recNo()});
        } else {
            // The backward walk stops at either end flag and is then reversed, so it can be
            // compared with the forward reference as it is.
            for (a.goBottom(); !a.bof() && !a.eof(); a.skip(-1))
                rows.push_back({keyHere(a, order), a.recNo()});
            std::reverse(rows.begin(), rows.end());
        }
        return rows;
    }

    // The folder is declared before table, so it already exists when table's initializer calls
    // folder.file.
    vz::test::TempFolder folder;
    std::filesystem::path table = folder.file("LIVRO.DBF");
};

TEST_F(FilterSpan, WalksShowWhatTheRecordOrderShowsInEveryOrderBothWays)
{
    // An empty date, for filters whose compared value bounds nothing.
    memvars::set("VVAZIA", Value(Date()));
    const char* const filters[] = {
        "datamov>=vdataini .and. datamov<=vdatafin",
        "datamov>vdataini .and. datamov<vdatafin",
        "vdatafin>=datamov .and. vdataini<=datamov",
        "vdataini<datamov .and. vdatafin>datamov",
        "datamov=vdataini",
        "datamov==vdatafin .and. tipomov='E'",
        "datamov>=vdataini .and. tipomov='E'",
        "codicon>'110' .and. datamov<=vdatafin",
        "datamov>=vdataini+30 .and. datamov<=vdatafin-30",
        "datamov>=vdatafin .and. datamov<=vdataini", // no day passes
        // Conditions that must bound nothing: either side, negation, an empty
        // date, a field on both sides.
        "datamov<vdataini .or. datamov>vdatafin",
        ".not. datamov<vdataini",
        "datamov>=vvazia",
        "datamov<=vvazia",
        "datamov>=datamov-1 .and. datamov<=vdataini",
    };
    // Each filter is checked in both open modes, each with all three orders in both directions.
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        WorkArea* a = use(table, "CAI", mode);
        for (const char* filter : filters) {
            a->setFilter(filter);
            // Order 3's key is the account code, so even a date-bounding filter must show exactly
            // the reference set there.
            for (int order = 1; order <= 3; ++order) {
                const std::vector<Row> want = expected(*a, order);
                EXPECT_EQ(walk(*a, order, 1), want) << filter << " order " << order;
                EXPECT_EQ(walk(*a, order, -1), want) << filter << " order " << order << " backwards";
            }
        }
        closeAll();
    }
}

TEST_F(FilterSpan, NewValuesOfTheFiltersVariablesMoveTheSpan)
{
    WorkArea* a = use(table, "CAI", OpenMode::Shared);
    a->setFilter("datamov>=vdataini .and. datamov<=vdatafin");
    const std::vector<Row> before = walk(*a, 2, 1);
    // The variables change after setFilter, so the walk has to read their new values rather than a
    // span worked out when the filter was set.
    setDays(kFirstDay.addDays(600), kFirstDay.addDays(610));
    const std::vector<Row> after = walk(*a, 2, 1);
    EXPECT_EQ(after, expected(*a, 2));
    ASSERT_FALSE(after.empty());
    // The old span began near day 200 and the new one at day 600, so their first rows cannot be
    // the same.
    EXPECT_NE(before.front(), after.front());
    // The first 8 characters of an order 2 key are the dtos date, and fixed-width digits compare
    // as text in day order.
    EXPECT_EQ(after.back().key.substr(0, 8) <= kFirstDay.addDays(610).dtos(), true);
}

TEST_F(FilterSpan, SeeksAndSkipsAroundTheSpanLandAsWithoutIt)
{
    // The same filter written so that it bounds nothing gives the landings to match.
    const char* const bounded = "datamov>=vdataini .and. datamov<=vdatafin";
    // This has the same meaning as bounded, but negation keeps it from bounding the walk, so its
    // landings are the ones to match.
    const char* const unbounded = ".not. (datamov<vdataini .or. datamov>vdatafin)";
    // The three keys fall before, inside and after the period of day 200 to day 420.
    const std::string before = kFirstDay.addDays(10).dtos();
    const std::string inside = kFirstDay.addDays(300).dtos();
    const std::string after = kFirstDay.addDays(900).dtos();
    struct Landing {
        bool found, eof;
        std::uint32_t recno, next, previous;
    };
    const auto land = [&](const char* filter, const std::string& key, bool soft) {
        WorkArea* a = use(table, "CAI", OpenMode::Shared);
        a->setFilter(filter);
        a->ordSetFocus(2);
        // After the seek, one skip forward and then two back give the records on each side of the
        // landing, so the span must also agree at its edges.
        Landing l{a->seek(Value(key), soft), a->eof(), a->recNo(), 0, 0};
        a->skip();
        l.next = a->recNo();
        a->skip(-2);
        l.previous = a->recNo();
        closeAll();
        return l;
    };
    for (const std::string& key : {before, inside, after})
        for (const bool soft : {true, false}) {
            const Landing want = land(unbounded, key, soft);
            const Landing got = land(bounded, key, soft);
            EXPECT_EQ(got.found, want.found) << key << " soft " << soft;
            EXPECT_EQ(got.eof, want.eof) << key << " soft " << soft;
            EXPECT_EQ(got.recno, want.recno) << key << " soft " << soft;
            EXPECT_EQ(got.next, want.next) << key << " soft " << soft;
            EXPECT_EQ(got.previous, want.previous) << key << " soft " << soft;
        }
}

TEST_F(FilterSpan, ACallersFilterLimitedToItsDatesWalksAsTheTextFilter)
{
    const Date first = kFirstDay.addDays(200), last = kFirstDay.addDays(420);
    WorkArea* a = use(table, "CAI", OpenMode::Shared);
    a->setFilter("datamov>=vdataini .and. datamov<=vdatafin");
    const std::vector<Row> want = walk(*a, 1, 1);
    // The field position is found once and copied into the lambda, so the predicate does no name
    // lookup per record.
    const int at = *a->fieldPos("DATAMOV");
    const auto inPeriod = [=](const WorkArea& w) {
        const Date d = w.get(at).date();
        return d >= first && d <= last;
    };
    const std::string text = "datamov>=vdataini .and. datamov<=vdatafin";
    a->setFilter(inPeriod, text, WorkArea::FilterDays{"datamov", first, last});
    EXPECT_EQ(walk(*a, 1, 1), want);
    EXPECT_EQ(walk(*a, 2, -1), expected(*a, 2));
    // Days may bound only a date field, and both days must be set; each broken rule is refused
    // with a TableError.
    EXPECT_THROW(a->setFilter(inPeriod, text, WorkArea::FilterDays{"tipomov", first, last}), TableError);
    EXPECT_THROW(a->setFilter(inPeriod, text, WorkArea::FilterDays{"datamov", Date(), last}), TableError);
}

TEST(PieceReads, BatchedReadsEqualPlainOnesAtTheEndOfTheFileToo)
{
    vz::test::TempFolder folder;
    const std::string path = folder.file("pieces.bin").string();
    std::string bytes(100000, '\0');
    std::mt19937 rng(3);
    for (char& c : bytes)
        c = static_cast<char>(rng());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // More pieces than one batch holds; some at, across and past the end.
    std::vector<std::pair<std::uint64_t, std::size_t>> places;
    // Offsets below 99000 with lengths up to 900 mostly stay within the 100000 bytes.
    for (int i = 0; i < 300; ++i)
        places.emplace_back(rng() % 99000, 1 + rng() % 900);
    // This piece crosses the end and gets 50 bytes; the next starts at the end and the last past
    // it, and both get none.
    places.emplace_back(99950, 100);
    places.emplace_back(100000, 10);
    places.emplace_back(200000, 10);
    // Both ways must return the same counts and bytes, checked against the data that was written.
    for (const io::PieceReadWay way : {io::PieceReadWay::Batched, io::PieceReadWay::OneByOne}) {
        std::vector<std::string> buffers(places.size());
        std::vector<io::PieceRead> pieces;
        for (std::size_t i = 0; i < places.size(); ++i) {
            buffers[i].assign(places[i].second, '\x7f');
            pieces.push_back({places[i].first, buffers[i].data(), places[i].second, 0});
        }
        ASSERT_TRUE(io::readPieces(fd, pieces, way));
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto [offset, length] = places[i];
            // Bytes held: none at or past the end, otherwise the length cut at the end, for
            // example min(100, 100000 - 99950) = 50.
            const std::size_t have = offset >= bytes.size() ? 0 : std::min(length, bytes.size() - offset);
            ASSERT_EQ(pieces[i].got, have) << i;
            EXPECT_EQ(buffers[i].substr(0, have), bytes.substr(std::min<std::size_t>(offset, bytes.size()), have)) << i;
        }
    }
    // A child forked after this thread made its batch context reads as well.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string a(100, '\0'), b(100, '\0');
        std::vector<io::PieceRead> pieces{{10, a.data(), 100, 0}, {5000, b.data(), 100, 0}};
        const bool ok = io::readPieces(fd, pieces) && io::readPieces(fd, pieces) && pieces[0].got == 100
            && pieces[1].got == 100 && a == bytes.substr(10, 100) && b == bytes.substr(5000, 100);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(fd);
    std::vector<char> buffer(10);
    std::vector<io::PieceRead> pieces{{0, buffer.data(), 5, 0}, {5, buffer.data() + 5, 5, 0}};
    // The descriptor was closed above, so the read must report failure.
    EXPECT_FALSE(io::readPieces(fd, pieces)); // closed
}

} // namespace
} // namespace vz::table
