// Writing through work areas: appends, field writes and their locks, commit,
// delete, pack, tags created from key text, new tables and copies, with the
// header bytes another engine reads checked after each write.
#include "dbf_test_helper.h"

#include "platform/table/engine.h"
#include "platform/table/expression.h"
#include "platform/table/memvars.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace vz::table {
namespace {

// Unwraps the result of Date::fromYmd without a check, so callers pass only real calendar dates.
Date day(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

// Each test gets its own temporary folder holding a new, empty cash-book table named LIVCAIXA.DBF;
// tests add rows through fill and then reopen the table in the mode they need.
class WorkAreaWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = folder.file("LIVCAIXA.DBF");
        create(table, test::cashBookFields());
    }
    void TearDown() override
    {
        // Work areas and the deleted and exclusive settings are process-wide, so they are reset
        // here; otherwise a test that hides deleted records would change the walks of the next
        // one.
        closeAll();
        setDeletedHidden(false);
        setExclusive(false);
    }
    // Appends entries (date, type, cents, account) in exclusive use.
    void fill(const std::vector<std::tuple<Date, std::string, std::int64_t, std::string>>& rows)
    {
        // Exclusive use lets the appends and puts go through without a record or file lock.
        WorkArea* a = use(table, "FILL", OpenMode::Exclusive);
        for (const auto& [date, type, cents, account] : rows) {
            ASSERT_TRUE(a->append());
            a->put("DATAMOV", Value(date));
            a->put("TIPOMOV", Value(type));
            a->put("VALORMO", Value(Decimal::fromCents(cents)));
            a->put("CODICON", Value(account));
        }
        // Closed by its alias, so the test's own use of the table finds no area already holding
        // it.
        closeArea("FILL");
    }
    // Record numbers in the controlling order from top to end of file, with the current filter and
    // the deleted setting applied.
    std::vector<std::uint32_t> walk(WorkArea* a)
    {
        std::vector<std::uint32_t> order;
        for (a->goTop(); !a->eof(); a->skip())
            order.push_back(a->recNo());
        return order;
    }
    test::TempFolder folder;
    std::filesystem::path table;
};

TEST_F(WorkAreaWrites, AppendedRecordsReadBackWithACorrectHeader)
{
    // The second entry has an empty date and a negative amount, so both edge values are read back.
    fill({{day(2024, 3, 1), "E", 1050, "001"}, {Date(), "S", -7, "040"}});
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
    EXPECT_EQ(test::readDbfHeader(table).count, 2u);
    EXPECT_TRUE(test::readDbfHeader(table).endsWithEof);
    // With no mode given, the table opens shared, as isShared confirms.
    WorkArea* a = use(table);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isShared());
    a->goTop();
    EXPECT_EQ(a->get("datamov").date(), day(2024, 3, 1));
    // Fields are numbered from 1; the value read shows that position 3 is VALORMO.
    EXPECT_EQ(a->get(3).decimal(), Decimal::fromCents(1050));
    EXPECT_EQ(a->get("HISTOR1").bytes(), std::string(30, ' '));
    a->skip();
    EXPECT_TRUE(a->get("DATAMOV").date().isEmpty());
    EXPECT_EQ(a->get("VALORMO").decimal(), Decimal::fromCents(-7));
    EXPECT_THROW(a->get("NOFIELD"), TableError);
    // An unknown name and a position past the last field both throw rather than returning an empty
    // value.
    EXPECT_THROW(a->get(8), TableError);
}

TEST_F(WorkAreaWrites, SharedWritesNeedALock)
{
    fill({{day(2024, 3, 1), "E", 100, "001"}, {day(2024, 3, 2), "E", 200, "002"}});
    WorkArea* a = use(table, {}, OpenMode::Shared);
    a->goTop();
    try {
        // In shared use a put without a lock is refused as a usage error, not written.
        a->put("TIPOMOV", Value("S"));
        ADD_FAILURE() << "wrote without a lock";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Usage);
    }
    // A delete needs a lock just as a field write does.
    EXPECT_THROW(a->deleteRecord(), TableError);
    ASSERT_TRUE(a->rlock());
    EXPECT_TRUE(a->isLocked(1));
    a->put("TIPOMOV", Value("S"));
    a->commit();
    // Locking the next record releases the first one.
    a->skip();
    ASSERT_TRUE(a->rlock());
    EXPECT_FALSE(a->isLocked(1));
    EXPECT_TRUE(a->isLocked(2));
    a->unlock();
    EXPECT_FALSE(a->isLocked(2));
    // After unlock, the record is again unlocked and writes are refused.
    EXPECT_THROW(a->put("TIPOMOV", Value("S")), TableError);
    // Wrong types and numbers too wide for the field are refused.
    ASSERT_TRUE(a->flock());
    EXPECT_THROW(a->put("VALORMO", Value("12")), TableError);
    // Here 1e17 stands for a number with more digits than the VALORMO field holds, so the put is
    // refused rather than cut.
    EXPECT_THROW(a->put("VALORMO", Value(Decimal(std::int64_t(1e17)))), TableError);
    a->goTo(1);
    EXPECT_EQ(a->get("TIPOMOV").bytes(), "S");
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
    // Going to a record number past the last one leaves the area at end of file with no current
    // record.
    a->goTo(99);
    EXPECT_TRUE(a->eof());
    EXPECT_THROW(a->put("TIPOMOV", Value("E")), TableError); // no current record
}

TEST_F(WorkAreaWrites, DeletedRecordsHideFromMovesAndPackRemovesThem)
{
    fill({{day(2024, 1, 1), "E", 1, "001"}, {day(2024, 1, 2), "E", 2, "002"}, {day(2024, 1, 3), "E", 3, "003"},
          {day(2024, 1, 4), "E", 4, "004"}});
    WorkArea* a = use(table, {}, OpenMode::Exclusive);
    a->goTo(1);
    a->deleteRecord();
    a->goTo(3);
    a->deleteRecord();
    EXPECT_TRUE(a->deleted());
    // By default, deleted records are still walked; only setDeletedHidden hides them.
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    setDeletedHidden(true);
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{2, 4}));
    a->goBottom();
    EXPECT_EQ(a->recNo(), 4u);
    a->skip(-1);
    EXPECT_EQ(a->recNo(), 2u);
    a->skip(-1);
    // A skip back from the first visible record sets bof and stays on record 2; it does not move
    // onto deleted record 1.
    EXPECT_TRUE(a->bof());
    EXPECT_EQ(a->recNo(), 2u);
    // The tag is created before the pack, so pack must rebuild it for the renumbered records: old
    // record 2 becomes 1 and old 4 becomes 2.
    a->ordCreate({}, "livcai4", "codicon");
    a->pack();
    EXPECT_EQ(a->lastRec(), 2u);
    setDeletedHidden(false);
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{1, 2}));
    a->goTop();
    EXPECT_EQ(a->get("CODICON").bytes(), "002");
    // Code "004" belonged to old record 4, so after the pack it is found at record 2, and "003"
    // from the removed record is gone.
    EXPECT_TRUE(a->seek(Value("004")));
    EXPECT_EQ(a->recNo(), 2u);
    EXPECT_FALSE(a->seek(Value("003")));
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
    // Flags is 1 while the table has its own index file.
    EXPECT_EQ(test::readDbfHeader(table).flags, 1u);
    // No file of the pack is left beside the table.
    int files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 2); // LIVCAIXA.DBF and LIVCAIXA.CDX
}

TEST_F(WorkAreaWrites, PackNeedsExclusiveUse)
{
    fill({{day(2024, 1, 1), "E", 1, "001"}});
    WorkArea* a = use(table, {}, OpenMode::Shared);
    try {
        a->pack();
        ADD_FAILURE();
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Usage);
    }
    // The refused pack leaves the record count as it was.
    EXPECT_EQ(a->lastRec(), 1u);
}

TEST_F(WorkAreaWrites, TagsFollowAppendsChangesAndDeletes)
{
    fill({{day(2024, 5, 2), "S", 1, "010"}, {day(2024, 5, 1), "S", 2, "005"}, {day(2024, 5, 2), "E", 3, "001"}});
    WorkArea* a = use(table, {}, OpenMode::Shared);
    // In shared use, creating tags is done under a file lock.
    ASSERT_TRUE(a->flock());
    a->ordCreate({}, "livcai1", "datamov");
    a->ordCreate({}, "livcai2", "dtos(datamov)+tipomov");
    a->ordCreate({}, "livcai4", "codicon");
    a->unlock();
    EXPECT_EQ(test::readDbfHeader(table).flags, 1u);
    ASSERT_EQ(a->orders().size(), 3u);
    EXPECT_EQ(a->orders()[0].keyType, KeyType::Date);
    // Key length 9 is the 8 characters of dtos plus the 1 of tipomov.
    EXPECT_EQ(a->orders()[1].keyLength, 9);
    a->ordSetFocus(2);
    // Keys are 20240501S for record 2, 20240502E for record 3 and 20240502S for record 1.
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{2, 3, 1})); // "E" before "S" on one day

    ASSERT_TRUE(a->append());
    a->put("DATAMOV", Value(day(2024, 4, 30)));
    a->put("TIPOMOV", Value("E"));
    a->put("CODICON", Value("007"));
    a->commit();
    // The appended entry with key 20240430E sorts before every other entry.
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{4, 2, 3, 1}));
    a->ordSetFocus("LIVCAI4");
    // Account order: 001 (record 3), 005 (2), 007 (4), 010 (1).
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{3, 2, 4, 1}));

    // A changed key moves the record; the old key is gone.
    ASSERT_TRUE(a->seek(Value("010")));
    ASSERT_TRUE(a->rlock());
    a->put("CODICON", Value("000"));
    a->commit();
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{1, 3, 2, 4}));
    EXPECT_FALSE(a->seek(Value("010")));
    // A failed plain seek leaves the area at end of file.
    EXPECT_TRUE(a->eof());
    EXPECT_TRUE(a->seek(Value("00")));  // prefix
    EXPECT_EQ(a->recNo(), 1u);
    // A soft seek returns false on a miss but stops on the next greater key, 007 of record 4,
    // instead of end of file.
    EXPECT_FALSE(a->seek(Value("006"), true)); // soft: the next greater key
    EXPECT_FALSE(a->eof());
    EXPECT_EQ(a->recNo(), 4u);

    setDeletedHidden(true);
    a->goTo(4);
    ASSERT_TRUE(a->rlock());
    a->deleteRecord();
    // With deleted records hidden, the deleted record's key can no longer be found.
    EXPECT_FALSE(a->seek(Value("007")));
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{1, 3, 2}));
    a->ordSetFocus(1);
    // Order 1 is the date tag livcai1, so the seek takes a date value.
    EXPECT_TRUE(a->seek(Value(day(2024, 5, 2))));
    EXPECT_EQ(a->recNo(), 1u);
    EXPECT_THROW(a->seek(Value("2024")), TableError); // a text in a date tag
    // Order 0 is record order, and a seek there throws because there is no key to search.
    a->ordSetFocus(0);
    EXPECT_THROW(a->seek(Value("x")), TableError);
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
}

TEST_F(WorkAreaWrites, OrdersReopenWithTheTableAndFromANamedFile)
{
    fill({{day(2024, 1, 2), "E", 1, "002"}, {day(2024, 1, 1), "E", 2, "001"}});
    {
        WorkArea* a = use(table, {}, OpenMode::Exclusive);
        a->ordCreate({}, "livcai4", "codicon");
        // A named index file gets the .CDX extension when none is given.
        a->ordCreate(folder.file("EXTRA"), "valor", "valormo");
        EXPECT_TRUE(std::filesystem::exists(folder.file("EXTRA.CDX")));
        // The last tag created becomes the controlling order, and EXTRA's tag is second in the
        // list.
        EXPECT_EQ(a->ordNumber(), 2);
        EXPECT_EQ(a->orders()[1].keyType, KeyType::Numeric);
        closeAll();
    }
    WorkArea* a = use(table);
    ASSERT_EQ(a->orders().size(), 1u); // only the table's own file opens with it
    EXPECT_EQ(a->ordNumber(), 1);
    // The folder path with the bare name and no extension is enough to find EXTRA.CDX.
    a->ordListAdd(folder.file("extra.cdx").parent_path() / "EXTRA");
    ASSERT_EQ(a->orders().size(), 2u);
    // Adding an index file does not change the controlling order.
    EXPECT_EQ(a->ordNumber(), 1); // the controlling order stays
    a->ordSetFocus("valor");
    EXPECT_TRUE(a->seek(Value(Decimal::fromCents(2))));
    EXPECT_EQ(a->recNo(), 2u);
    // Clearing the list leaves one order but no controlling order, so the area walks in record
    // order.
    a->ordListClear();
    EXPECT_EQ(a->orders().size(), 1u);
    EXPECT_EQ(a->ordNumber(), 0);
    // Focus on a number with no order behind it keeps record order.
    a->ordSetFocus(7);
    EXPECT_EQ(a->ordNumber(), 0);
    EXPECT_THROW(a->ordListAdd(folder.file("NONE.CDX")), TableError);
}

TEST_F(WorkAreaWrites, FiltersHideRecordsAsTextOrPredicate)
{
    fill({{day(2024, 1, 1), "E", 100, "001"}, {day(2024, 6, 1), "S", 200, "002"}, {day(2025, 1, 1), "E", 300, "001"}});
    WorkArea* a = use(table);
    // The filter text names these memory variables, and their values are taken when the filter is
    // evaluated.
    memvars::set("VDATAINI", Value(day(2024, 1, 1)));
    memvars::set("VCODICON", Value("001"));
    a->setFilter("datamov>=vdataini .and. codicon=vcodicon");
    EXPECT_EQ(a->filterText(), "datamov>=vdataini .and. codicon=vcodicon");
    // Record 2 fails on account 002; records 1 and 3 pass both terms.
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{1, 3}));
    // A predicate filter carries its own text, which filterText returns in place of the previous
    // filter's text.
    a->setFilter([](const WorkArea& w) { return w.get("TIPOMOV").bytes() == "S"; }, "tipomov='S'");
    EXPECT_EQ(walk(a), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(a->filterText(), "tipomov='S'");
    a->clearFilter();
    EXPECT_EQ(walk(a).size(), 3u);
    // A syntax error is caught by setFilter itself and raised as an ExpressionError.
    EXPECT_THROW(a->setFilter("datamov >="), ExpressionError);
    a->setFilter("codicon");
    // A filter that parses but is not logical is only refused at the first move.
    EXPECT_THROW(a->goTop(), TableError); // not a condition
    // Memory variables are global, so they are cleared before the next test.
    memvars::clearAll();
}

TEST_F(WorkAreaWrites, StructureTableCopyStructureAndAppendFrom)
{
    const auto stru = folder.file("ARQ_STRU.DBF");
    // A structure table has the four fields checked below; each row describes one field of a table
    // yet to be made.
    createStructureTable(stru);
    EXPECT_TRUE(test::headerIsConsistent(
        stru, {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0}, {"FIELD_DEC", 'N', 3, 0}}));
    WorkArea* s = use(stru);
    for (const auto& f : Structure{{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}, {"VALOR", 'N', 8, 2}}) {
        ASSERT_TRUE(s->append());
        s->put("FIELD_NAME", Value(f.name));
        s->put("FIELD_TYPE", Value(std::string(1, f.type)));
        s->put("FIELD_LEN", Value(Decimal(f.length)));
        s->put("FIELD_DEC", Value(Decimal(f.decimals)));
    }
    closeAll();
    const auto historic = folder.file("HISTORIC.DBF");
    // The new table's fields come from the rows of the structure table, in row order.
    createFrom(historic, stru);
    WorkArea* h = use(historic, {}, OpenMode::Exclusive);
    const Structure expected{{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}, {"VALOR", 'N', 8, 2}};
    EXPECT_EQ(h->structure(), expected);
    EXPECT_EQ(h->fieldName(2), "NOMEHIS");
    // A position past the last field gives an empty name rather than throwing.
    EXPECT_EQ(h->fieldName(4), "");
    EXPECT_EQ(h->fieldPos("valor"), 3);

    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(h->append());
        h->put("CODIHIS", Value("00" + std::to_string(i)));
        h->put("NOMEHIS", Value("TEXTO " + std::to_string(i)));
        h->put("VALOR", Value(Decimal(i)));
    }
    h->goTo(2);
    h->deleteRecord();
    // Only the fields are copied, so the deleted record and the data do not matter to the copy.
    h->copyStructure(folder.file("HISTORIC.ALT"));
    closeAll();

    // The copy keeps the fields; a table with other fields takes those of equal name.
    const auto copy = folder.file("HISTORIC.ALT");
    EXPECT_TRUE(test::headerIsConsistent(copy, expected));
    const auto target = folder.file("NOVO.DBF");
    create(target, {{"NOMEHIS", 'C', 10, 0}, {"TIPOMOV", 'C', 1, 0}, {"CODIHIS", 'C', 3, 0}});
    setDeletedHidden(true);
    WorkArea* t = use(target, {}, OpenMode::Shared);
    // Fields are matched by name: NOMEHIS and CODIHIS are filled, TIPOMOV has no source, and VALOR
    // has no target.
    t->appendFrom(historic);
    EXPECT_EQ(t->lastRec(), 2u); // the deleted record is skipped
    t->goTop();
    // The text is padded with spaces to the target's width of 10.
    EXPECT_EQ(t->get("NOMEHIS").bytes(), "TEXTO 1   ");
    EXPECT_EQ(t->get("CODIHIS").bytes(), "001");
    EXPECT_EQ(t->get("TIPOMOV").bytes(), " ");
    t->skip();
    // The second stored record is old record 3, because record 2 was deleted and skipped.
    EXPECT_EQ(t->get("CODIHIS").bytes(), "003");
    EXPECT_TRUE(test::headerIsConsistent(target, {{"NOMEHIS", 'C', 10, 0}, {"TIPOMOV", 'C', 1, 0}, {"CODIHIS", 'C', 3, 0}}));
}

TEST_F(WorkAreaWrites, MemoFieldsStoreTheirTextInTheFpt)
{
    const auto prev = folder.file("PREVIEW.DBF");
    create(prev, {{"PAGINA", 'N', 5, 0}, {"TEXTO", 'M', 10, 0}});
    WorkArea* a = use(prev, {}, OpenMode::Exclusive);
    // The 3000-byte text is far longer than the field's width of 10, so it must be stored in the
    // memo file and read back whole.
    const std::string page(3000, 'p');
    ASSERT_TRUE(a->append());
    a->put("PAGINA", Value(Decimal(1)));
    a->put("TEXTO", Value(page));
    ASSERT_TRUE(a->append());
    a->put("TEXTO", Value("curta"));
    closeAll();
    a = use(prev);
    a->goTop();
    EXPECT_EQ(a->get("TEXTO").bytes(), page);
    a->skip();
    EXPECT_EQ(a->get("TEXTO").bytes(), "curta");
    EXPECT_TRUE(test::headerIsConsistent(prev, {{"PAGINA", 'N', 5, 0}, {"TEXTO", 'M', 10, 0}}));
}

TEST_F(WorkAreaWrites, AreasAliasesAndSelection)
{
    fill({{day(2024, 1, 1), "E", 1, "001"}});
    const auto other = folder.file("contas.dbf");
    create(other, {{"CODICON", 'C', 3, 0}});
    // The path has no extension and is in lowercase, and the alias given in lowercase is stored in
    // capitals.
    WorkArea* cai = use(folder.path() / "livcaixa", "cai");
    ASSERT_NE(cai, nullptr);
    EXPECT_EQ(cai->number(), 1);
    EXPECT_EQ(cai->alias(), "CAI");
    WorkArea* con = use(folder.path() / "CONTAS");
    ASSERT_NE(con, nullptr);
    EXPECT_EQ(con->number(), 2);
    EXPECT_EQ(con->alias(), "CONTAS");
    // Each use selects the area it opens.
    EXPECT_EQ(current(), con);
    EXPECT_EQ(select("Cai"), cai);
    EXPECT_EQ(current(), cai);
    // A failed select leaves the current area unchanged.
    EXPECT_EQ(select("NONE"), nullptr);
    EXPECT_EQ(current(), cai);
    EXPECT_EQ(select(2), con);
    EXPECT_THROW(use(other, "CAI"), TableError); // alias in use
    closeArea("CAI");
    EXPECT_EQ(area("CAI"), nullptr);
    WorkArea* again = use(table);
    // After area 1 is closed, the next use takes it again as the lowest free area.
    EXPECT_EQ(again->number(), 1); // the lowest free area
    select(5);
    EXPECT_EQ(current(), nullptr);
    // With the last argument false, the table opens into the selected area 5 instead of the lowest
    // free one.
    WorkArea* here = use(other, "C5", std::nullopt, false);
    EXPECT_EQ(here->number(), 5);
    try {
        use(folder.file("MISSING.DBF"));
        ADD_FAILURE();
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::NotFound);
    }
}

TEST_F(WorkAreaWrites, DamagedTableOrIndexIsReportedNotOpened)
{
    fill({{day(2024, 1, 1), "E", 1, "001"}});
    {
        WorkArea* a = use(table, {}, OpenMode::Exclusive);
        a->ordCreate({}, "livcai4", "codicon");
        closeAll();
    }
    const auto cdx = folder.file("LIVCAIXA.CDX");
    // An index cut to 700 bytes makes the open of its table fail.
    std::filesystem::resize_file(cdx, 700);
    EXPECT_THROW(use(table), TableError);
    std::filesystem::remove(cdx);
    // The index is removed first, so only the truncated table causes the failure.
    std::filesystem::resize_file(table, 100);
    EXPECT_THROW(use(table), TableError);
    // A failed open leaves no area current.
    EXPECT_EQ(current(), nullptr);
}

// A table whose fields are not those its own index keys and the features'
// filters name (a foreign file under the book's name) is that table's error,
// named, whichever way it is met: its open, a tag build, a filtered walk.
TEST_F(WorkAreaWrites, KeysAndFiltersNamingFieldsTheTableLacksAreItsError)
{
    fill({{day(2024, 1, 1), "E", 1, "001"}});
    // The index is built on the real book, kept aside, and copied back next to a new table of the
    // same name whose fields do not match its keys.
    use(table, {}, OpenMode::Exclusive)->ordCreate({}, "livcai2", "dtos(datamov)+tipomov");
    closeAll();
    const auto cdx = folder.file("LIVCAIXA.CDX");
    const auto keptIndex = folder.file("KEPT.CDX");
    std::filesystem::rename(cdx, keptIndex);
    create(table, {{"NOME", 'C', 10, 0}, {"DATAMOV", 'C', 8, 0}}); // DATAMOV of another kind too
    WorkArea* written = use(table, "F", OpenMode::Exclusive);
    written->append();
    written->put("NOME", Value("X"));
    closeAll();
    std::filesystem::copy_file(keptIndex, cdx);

    // Each way must fail with a Corrupt error that names the table file, not the index file or the
    // expression.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"open with its index", [&] { use(table, {}, OpenMode::Shared); }},
        {"tag build", [&] {
             // Without the old index file, the open succeeds and the mismatch is only met while
             // the tag is built.
             std::filesystem::remove(cdx);
             use(table, {}, OpenMode::Exclusive)->ordCreate({}, "livcai2", "dtos(datamov)+tipomov");
         }},
        {"filtered walk", [&] {
             std::filesystem::remove(cdx);
             WorkArea* a = use(table, {}, OpenMode::Shared);
             // VALORMO is not a field of this table, so the filter fails when goTop first
             // evaluates it.
             a->setFilter("valormo > 0");
             a->goTop();
         }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        try {
            way();
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << e.what();
            EXPECT_EQ(e.file(), table) << e.what();
        }
        // Every way leaves areas open, so they are closed before the next way.
        closeAll();
    }
}

} // namespace
} // namespace vz::table
