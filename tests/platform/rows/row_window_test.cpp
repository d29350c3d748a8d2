// The row window: which rows it shows, where the cursor stands and where the
// current row ends after moves, at the ends and when rows vanish, over a list
// in memory and over a small table whose rows vanish under another station's
// deletes or a filter; the same cases hold for every source.
#include "platform/rows/row_window.h"
#include "platform/rows/table_rows.h"
#include "platform/table/engine.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::rows {
namespace {

using Place = RowWindow::Place;

// Rows in a list, walked as a work area walks its records.
class ListRows : public RowSource {
public:
    // order_ holds the ids in walk order; at_ indexes into it, and at_ == end() means past the
    // last row.
    explicit ListRows(std::vector<RowId> order) : order_(std::move(order)) {}

    void leaveOut(RowId id) { hidden_.insert(id); }

    bool open() override { return true; }
    void first() override
    {
        // If every row is hidden, after(-1) returns end(), so the source stands at the end and
        // also reports atStart.
        at_ = after(-1);
        atStart_ = atEnd();
    }
    void last() override
    {
        // before(end()) returns -1 when no row is shown, and the position then falls back to the
        // end.
        at_ = before(end());
        if (at_ < 0)
            at_ = end();
        atStart_ = atEnd();
    }
    // Forward steps stop at the end. A backward step past the first shown row sets atStart_ and
    // parks on that row: from the first shown row, step(-1) makes before() return -1, so at_
    // becomes after(-1).
    void step(long count) override
    {
        atStart_ = false;
        for (; count > 0 && !atEnd(); --count)
            at_ = after(at_);
        for (; count < 0; ++count) {
            const long previous = before(at_);
            if (previous < 0) {
                atStart_ = true;
                at_ = after(-1);
                return;
            }
            at_ = previous;
        }
    }
    void goTo(RowId id) override
    {
        // An id not in order_ gives index size(), which is the end position; hidden ids are not
        // checked.
        at_ = static_cast<long>(std::find(order_.begin(), order_.end(), id) - order_.begin());
        atStart_ = false;
    }
    // At the end the id is order_.size() + 1, which the cases expect as kRows + 1 when no row is
    // left.
    RowId position() const override { return atEnd() ? static_cast<RowId>(order_.size() + 1) : order_[at_]; }
    bool atEnd() const override { return at_ == end(); }
    bool atStart() const override { return atStart_; }
    // The id as text, which runCases compares with rowId. This must not be called at the end,
    // because order_[at_] would be out of range there.
    std::vector<QString> cells() override { return {QString::number(order_[at_])}; }

private:
    long end() const { return static_cast<long>(order_.size()); }
    bool shown(long i) const { return !hidden_.contains(order_[i]); }
    // Skips hidden entries forward and returns end() when none is left.
    long after(long i) const
    {
        for (++i; i < end() && !shown(i); ++i) {
        }
        return i;
    }
    // Skips hidden entries backward and returns -1 when none is left.
    long before(long i) const
    {
        for (--i; i >= 0 && !shown(i); --i) {
        }
        return i;
    }

    std::vector<RowId> order_;
    std::set<RowId> hidden_;
    long at_ = 0;
    // Set only when a backward step ran off the first shown row, or when first() or last() found
    // nothing shown.
    bool atStart_ = false;
};

// Rows 1..30, seen through a window five lines high.
constexpr int kRows = 30;
constexpr int kHeight = 5;

// A source of rows 1..30 in that order, and the way its rows vanish.
class Rows {
public:
    virtual ~Rows() = default;
    virtual RowSource& source() = 0;
    virtual void leaveOut(const std::set<RowId>& ids) = 0;
};

class InMemory : public Rows {
public:
    InMemory()
    {
        std::vector<RowId> order;
        for (RowId id = 1; id <= kRows; ++id)
            order.push_back(id);
        // The ListRows is built only after its ids are gathered, which is why it sits in an
        // optional.
        list_.emplace(order);
    }
    RowSource& source() override { return *list_; }
    void leaveOut(const std::set<RowId>& ids) override
    {
        for (RowId id : ids)
            list_->leaveOut(id);
    }

private:
    std::optional<ListRows> list_;
};

// Reads the named field of the current work area and trims the padding.
QString field(const char* name) { return QString::fromLatin1(table::current()->get(name).bytes()).trimmed(); }

// CONTAS-like: codes 001..030 in record order, names the other way round.
class InTable : public Rows {
public:
    InTable()
    {
        // folder_ is declared before path_ and rows_, so the folder exists before anything is made
        // in it.
        path_ = folder_.file("CONTAS.DBF");
        // Deleted records are hidden, so deletes by another station make rows vanish from the
        // window.
        table::setDeletedHidden(true);
        table::create(path_, {{"CODICON", 'C', 3, 0}, {"NOMECON", 'C', 20, 0}});
        table::WorkArea* a = table::use(path_, "con", table::OpenMode::Exclusive);
        for (int i = 1; i <= kRows; ++i) {
            a->append();
            a->put("CODICON", table::Value(QString::asprintf("%03d", i).toStdString()));
            // Names run the other way round: code 001 gets CONTA 30, so the nomecon tag orders
            // records 30 down to 1.
            a->put("NOMECON", table::Value(QString::asprintf("CONTA %02d", kRows + 1 - i).toStdString()));
        }
        a->ordCreate({}, "contas1", "codicon");
        a->ordCreate({}, "contas2", "nomecon");
        // The table is closed and reopened shared, so the forked station in DeletedInTable can
        // open it as well.
        table::closeAll();
        a = table::use(path_, "con", table::OpenMode::Shared);
        // Under the codicon tag, record order and code order agree, so each row id equals its
        // code.
        a->ordSetFocus(1);
        a->goTop();
        rows_.addColumn([] { return field("CODICON"); });
    }
    ~InTable() override { table::closeAll(); }
    RowSource& source() override { return rows_; }

protected:
    test::TempFolder folder_;
    std::filesystem::path path_;
    TableRows rows_{"con"};
};

// Another station deletes the records; hidden records are left out.
class DeletedInTable : public InTable {
public:
    void leaveOut(const std::set<RowId>& ids) override
    {
        // The child opens the file under its own alias as another station, deletes and commits
        // each record under a record lock, and exits 0 only if every lock held. _exit skips
        // destructors, so the child neither closes the parent's areas nor removes the temp folder.
        const pid_t child = ::fork();
        if (child == 0) {
            bool done = true;
            table::WorkArea* other = table::use(path_, "OUTRO", table::OpenMode::Shared);
            for (RowId id : ids) {
                other->goTo(id);
                done = done && other->rlock();
                other->deleteRecord();
                other->commit();
            }
            ::_exit(done ? 0 : 1);
        }
        int status = -1;
        // The parent waits for the child and requires its exit status to be 0.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
};

// A filter leaves the records out.
class FilteredTable : public InTable {
public:
    void leaveOut(const std::set<RowId>& ids) override
    {
        // ".t." keeps the expression valid when ids is empty; for {3} the filter becomes ".t.
        // .and. codicon<>'003'".
        std::string filter = ".t.";
        for (RowId id : ids)
            filter += QString::asprintf(" .and. codicon<>'%03u'", id).toStdString();
        table::select("con")->setFilter(filter);
    }
};

// One scenario: keys are pressed, rows may vanish, the window is refreshed, more keys follow, and
// then the window and the source position are checked.
struct Case {
    const char* name;
    const char* keys; // d, u: a line down, up; n, p: a page down, up; t, b: top, bottom
    std::set<RowId> leftOut; // then these rows vanish and the window is read again,
    const char* keysAfter;   // and these keys follow
    RowId firstShown;        // 0: nothing shown
    int cursor;
    RowId current;
    int count;
    Place place;
};

// The ids 1..30 that are not in kept; allBut({}) is every row.
std::set<RowId> allBut(std::set<RowId> kept)
{
    std::set<RowId> out;
    for (RowId id = 1; id <= kRows; ++id)
        if (!kept.contains(id))
            out.insert(id);
    return out;
}

// A worked case, "bpd" with 28..30 gone: b shows 26..30, p puts record 25 on top at cursor 0, and
// d moves to 26 at cursor 1. Once 28..30 vanish, only rows up to 27 remain, so the window fills
// from above with 23..27 and 26 stays current at cursor 3.
const Case kCases[] = {
    {"opens on the top", "", {}, "", 1, 0, 1, 5, Place::Top},
    {"a line down moves the cursor", "dd", {}, "", 1, 2, 3, 5, Place::Middle},
    {"a line down from the last line scrolls", "ddddd", {}, "", 2, 4, 6, 5, Place::Middle},
    {"a page down keeps the cursor on the last line", "dn", {}, "", 3, 4, 7, 5, Place::Middle},
    {"bottom shows the last row on the last line", "b", {}, "", 26, 4, 30, 5, Place::Bottom},
    {"a line down at the end stays", "bd", {}, "", 26, 4, 30, 5, Place::Bottom},
    {"a page up from the bottom", "bp", {}, "", 25, 0, 25, 5, Place::Middle},
    {"top after bottom", "bt", {}, "", 1, 0, 1, 5, Place::Top},
    {"a line up at the top stays", "tu", {}, "", 1, 0, 1, 5, Place::Top},
    {"pages stop on the last row", "nnnnnnn", {}, "", 26, 4, 30, 5, Place::Bottom},
    {"pages back stop on the first row", "bppppppp", {}, "", 1, 0, 1, 5, Place::Top},
    {"a vanished current row gives its place to the next", "dd", {3}, "", 1, 2, 4, 5, Place::Middle},
    {"a vanished last row gives its place to the one before", "b", {30}, "", 25, 4, 29, 5, Place::Bottom},
    {"rows vanished above: the current row goes up", "dd", {1, 2}, "", 3, 0, 3, 5, Place::Top},
    {"rows vanished below near the end: the window fills from above", "bpd", {28, 29, 30}, "", 23, 3, 26, 5,
     Place::Middle},
    {"a few rows left", "ddd", allBut({10, 11, 12}), "", 10, 0, 10, 3, Place::Top},
    {"bottom of a few rows", "ddd", allBut({10, 11, 12}), "b", 10, 2, 12, 3, Place::Bottom},
    {"no row left shows nothing", "dd", allBut({}), "", 0, 0, kRows + 1, 0, Place::Top},
    {"moves over no rows show nothing", "dd", allBut({}), "dnbtpu", 0, 0, kRows + 1, 0, Place::Top},
};

// An unknown letter fails the test; FAIL also returns from press, so the keys after it are not
// pressed.
void press(RowWindow& window, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
        case 'd': window.lineDown(); break;
        case 'u': window.lineUp(); break;
        case 'n': window.pageDown(); break;
        case 'p': window.pageUp(); break;
        case 't': window.top(); break;
        case 'b': window.bottom(); break;
        default: FAIL() << "no key " << *k;
        }
    }
}

template <typename Source>
void runCases()
{
    // Each case gets a fresh source and window, so no state carries over between cases.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Source rows;
        RowWindow window(rows.source());
        window.setHeight(kHeight);
        window.refresh();
        press(window, c.keys);
        if (!c.leftOut.empty()) {
            rows.leaveOut(c.leftOut);
            // Rows vanish under the window; it sees that only when refresh reads the rows again.
            window.refresh();
        }
        press(window, c.keysAfter);
        // The count is asserted first, so the row indexes used below stay in range.
        ASSERT_EQ(window.rowCount(), c.count);
        EXPECT_EQ(window.cursorRow(), c.cursor);
        EXPECT_EQ(window.place(), std::optional(c.place));
        ASSERT_TRUE(rows.source().open());
        EXPECT_EQ(rows.source().position(), c.current);
        // An empty window has no rows to check, only its count, cursor, place and source position.
        if (c.count == 0)
            continue;
        EXPECT_EQ(window.rowId(0), c.firstShown);
        EXPECT_EQ(window.rowId(c.cursor), c.current);
        for (int r = 0; r < window.rowCount(); ++r) {
            EXPECT_EQ(window.cells(r).at(0).toUInt(), window.rowId(r)) << "row " << r;
            EXPECT_FALSE(c.leftOut.contains(window.rowId(r))) << "row " << r;
            if (r > 0) {
                // Rows shown are strictly ascending, which also rules out duplicates.
                EXPECT_LT(window.rowId(r - 1), window.rowId(r)) << "row " << r;
            }
        }
    }
}

// The same cases run over each source and must give the same results.
TEST(RowWindow, CasesOverAList) { runCases<InMemory>(); }
TEST(RowWindow, CasesOverATableWhoseRecordsAnotherStationDeletes) { runCases<DeletedInTable>(); }
TEST(RowWindow, CasesOverAFilteredTable) { runCases<FilteredTable>(); }

TEST(RowWindow, AMissingSourceShowsNothingAndTellsNoPlace)
{
    // No area named "nada" is opened in this test.
    TableRows rows("nada");
    RowWindow window(rows);
    window.setHeight(kHeight);
    window.refresh();
    window.pageDown();
    window.bottom();
    EXPECT_EQ(window.rowCount(), 0);
    EXPECT_EQ(window.place(), std::nullopt);
}

TEST(RowWindow, ATallerWindowThanTheRowsShowsThemAll)
{
    InMemory rows;
    RowWindow window(rows.source());
    // The window is taller than the rows, and bottom() is called without a refresh first.
    window.setHeight(kRows + 10);
    window.bottom();
    ASSERT_EQ(window.rowCount(), kRows);
    EXPECT_EQ(window.rowId(0), 1u);
    EXPECT_EQ(window.cursorRow(), kRows - 1);
    // The first row on top and the last on the cursor: the bar says bottom.
    EXPECT_EQ(window.place(), std::optional(Place::Bottom));
}

TEST(TableRows, FollowTheAreasOrderAndReadColumnsWithTheAreaSelected)
{
    DeletedInTable rows;
    table::WorkArea* con = table::select("con");
    // Under the nomecon tag, record 30, "CONTA 01", comes first.
    con->ordSetFocus(2);
    con->goTop();
    TableRows names("con");
    // A column that selects another area does not change what the next one reads.
    names.addColumn([] {
        // This column switches the selected area; the test expects the next column and
        // table::current() to be unaffected.
        table::select("nada");
        return QString("x");
    });
    names.addColumn([] { return field("NOMECON"); });
    // A column with no function gives an empty cell.
    names.addColumn({});
    RowWindow window(names);
    window.setHeight(3);
    window.refresh();
    ASSERT_EQ(window.rowCount(), 3);
    EXPECT_EQ(window.rowId(0), 30u); // "CONTA 01" first by name
    EXPECT_EQ(window.cells(0), (std::vector<QString>{"x", "CONTA 01", ""}));
    EXPECT_EQ(window.cells(2).at(1), QString("CONTA 03"));
    EXPECT_EQ(table::current(), con);
    // The cursor stays on row 0, so the area ends on record 30.
    EXPECT_EQ(con->recNo(), 30u);
}

} // namespace
} // namespace vz::rows
