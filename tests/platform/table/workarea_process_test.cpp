// Two real processes on one table: shared and exclusive opens, record, file
// and append locks, and appends seen through a tag by the other process.
#include "dbf_test_helper.h"

#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vz::table {
namespace {

using test::HoldingChild;
using test::inChild;

// Each test starts from a closed table holding three records, CODICON "001" to "003". While
// withIndex is set, the table also has a tag livcai4 on codicon. closeAll leaves no area of this
// process open before a child starts.
class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = folder.file("LIVCAIXA.DBF");
        create(table, test::cashBookFields());
        WorkArea* a = use(table, "SETUP", OpenMode::Exclusive);
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(a->append());
            a->put("CODICON", Value("00" + std::to_string(i)));
        }
        if (withIndex)
            a->ordCreate({}, "livcai4", "codicon");
        closeAll();
    }
    void TearDown() override { closeAll(); }

    // In the child: opens the table under its own alias and runs an action.
    std::function<bool()> childOpen(OpenMode mode, std::function<bool(WorkArea*)> action = {})
    {
        const auto path = table;
        // The closure copies the path, mode and action, so it stands alone once handed to the
        // child. A refused open answers false, which the holder reports as not granted.
        return [path, mode, action] {
            WorkArea* a = use(path, "CHILD", mode);
            if (!a)
                return false;
            return action ? action(a) : true;
        };
    }

    bool withIndex = true;
    test::TempFolder folder;
    std::filesystem::path table;
};

TEST_F(TwoProcesses, ExclusiveOpenRefusesOthersAndSetsNetErr)
{
    HoldingChild holder(childOpen(OpenMode::Exclusive));
    ASSERT_TRUE(holder.granted());
    // netErr is cleared first, so the refusals below are what set it. Once the child lets go, a
    // granted shared open clears it again.
    setNetErr(false);
    EXPECT_EQ(use(table, {}, OpenMode::Shared), nullptr);
    EXPECT_TRUE(netErr());
    EXPECT_EQ(use(table, {}, OpenMode::Exclusive), nullptr);
    holder.release();
    EXPECT_NE(use(table, {}, OpenMode::Shared), nullptr);
    EXPECT_FALSE(netErr());
}

TEST_F(TwoProcesses, SharedOpensCoexistButRefuseExclusiveUse)
{
    HoldingChild holder(childOpen(OpenMode::Shared));
    ASSERT_TRUE(holder.granted());
    EXPECT_NE(use(table, "A", OpenMode::Shared), nullptr);
    EXPECT_EQ(use(table, "B", OpenMode::Exclusive), nullptr);
    EXPECT_TRUE(netErr());
    // The exclusive-open setting decides when no mode is given.
    setExclusive(true);
    EXPECT_EQ(use(table, "C"), nullptr);
    setExclusive(false);
}

TEST_F(TwoProcesses, TableIsFreeOnlyWhileNoOtherProcessHasItOpen)
{
    EXPECT_TRUE(tableFree(table));
    {
        HoldingChild holder(childOpen(OpenMode::Shared));
        ASSERT_TRUE(holder.granted());
        EXPECT_FALSE(tableFree(table));
    }
    // A damaged index does not stand in the way of the answer.
    std::filesystem::resize_file(folder.file("LIVCAIXA.CDX"), 100);
    EXPECT_TRUE(tableFree(table));
    EXPECT_THROW(use(table, {}, OpenMode::Exclusive), TableError);
}

TEST_F(TwoProcesses, RecordLocksConflictOnlyOnTheSameRecord)
{
    HoldingChild holder(childOpen(OpenMode::Shared, [](WorkArea* a) {
        a->goTo(2);
        return a->rlock();
    }));
    ASSERT_TRUE(holder.granted());
    WorkArea* a = use(table);
    a->goTo(2);
    EXPECT_FALSE(a->rlock());
    EXPECT_FALSE(a->flock()); // the file lock covers every record
    a->goTo(1);
    EXPECT_TRUE(a->rlock());
    a->goTo(3);
    EXPECT_TRUE(a->rlock());
    // Once the child lets go, record 2 can be locked here.
    holder.release();
    a->goTo(2);
    EXPECT_TRUE(a->rlock());
}

TEST_F(TwoProcesses, FileLockRefusesOtherRecordLocksAndAppends)
{
    HoldingChild holder(childOpen(OpenMode::Shared, [](WorkArea* a) { return a->flock(); }));
    ASSERT_TRUE(holder.granted());
    WorkArea* a = use(table);
    a->goTo(3);
    EXPECT_FALSE(a->rlock());
    setNetErr(false);
    // While another process holds the file lock, an append is refused with netErr set. The table
    // keeps three records and a header that matches its fields.
    EXPECT_FALSE(a->append());
    EXPECT_TRUE(netErr());
    EXPECT_EQ(a->lastRec(), 3u); // nothing written
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
}

TEST_F(TwoProcesses, AppendLocksTheNewRecordForItsWriter)
{
    HoldingChild holder(childOpen(OpenMode::Shared, [](WorkArea* a) { return a->append(); }));
    ASSERT_TRUE(holder.granted());
    WorkArea* a = use(table);
    // The child's append already counts here: lastRec is 4, and record 4 stays locked by the child
    // while it holds on.
    EXPECT_EQ(a->lastRec(), 4u);
    a->goTo(4);
    EXPECT_FALSE(a->rlock()); // the child holds its appended record
    ASSERT_TRUE(a->append());
    EXPECT_EQ(a->recNo(), 5u);
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
    // A second append releases this process's lock on record 5.
    ASSERT_TRUE(a->append());
    EXPECT_FALSE(a->isLocked(5));
    EXPECT_TRUE(inChild(childOpen(OpenMode::Shared, [](WorkArea* c) {
        c->goTo(5);
        return c->rlock();
    })));
}

TEST_F(TwoProcesses, LocksWithoutAnIndexUseTheRecordOffsets)
{
    // With the CDX removed, record and file locks still conflict as they do with an index.
    std::filesystem::remove(folder.file("LIVCAIXA.CDX"));
    HoldingChild holder(childOpen(OpenMode::Shared, [](WorkArea* a) {
        a->goTo(1);
        return a->rlock();
    }));
    ASSERT_TRUE(holder.granted());
    WorkArea* a = use(table);
    a->goTo(1);
    EXPECT_FALSE(a->rlock());
    a->goTo(2);
    EXPECT_TRUE(a->rlock());
    EXPECT_FALSE(a->flock());
}

TEST_F(TwoProcesses, ReaderSeesTheWritersAppendsThroughATag)
{
    // The reader opens before the child writes and is never reopened. Every answer below comes
    // from what it reads of the shared files after the child is done.
    WorkArea* reader = use(table, "READER");
    ASSERT_NE(reader, nullptr);
    reader->ordSetFocus("livcai4");
    EXPECT_FALSE(reader->seek(Value("777")));
    ASSERT_TRUE(inChild(childOpen(OpenMode::Shared, [](WorkArea* w) {
        if (!w->append())
            return false;
        w->put("CODICON", Value("777"));
        w->put("TIPOMOV", Value("E"));
        w->commit();
        w->goTo(1);
        if (!w->rlock())
            return false;
        w->put("CODICON", Value("999"));
        w->commit();
        w->goTo(2);
        if (!w->rlock())
            return false;
        w->deleteRecord();
        return true;
    })));
    // The child appended "777" as record 4, changed record 1 to "999" and deleted record 2. So
    // "001" is gone from the tag, and with deleted records hidden the tag order by code is 3
    // ("003"), 4, 1.
    EXPECT_EQ(reader->lastRec(), 4u);
    ASSERT_TRUE(reader->seek(Value("777")));
    EXPECT_EQ(reader->recNo(), 4u);
    EXPECT_EQ(reader->get("TIPOMOV").bytes(), "E");
    EXPECT_FALSE(reader->seek(Value("001")));
    ASSERT_TRUE(reader->seek(Value("999")));
    EXPECT_EQ(reader->recNo(), 1u);
    setDeletedHidden(true);
    std::vector<std::uint32_t> order;
    for (reader->goTop(); !reader->eof(); reader->skip())
        order.push_back(reader->recNo());
    // Reset so that later tests see deleted records again.
    setDeletedHidden(false);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 4, 1}));

    // And the other way round: the child reads what this process appends.
    WorkArea* writer = use(table, "WRITER");
    ASSERT_TRUE(writer->append());
    writer->put("CODICON", Value("555"));
    writer->commit();
    EXPECT_TRUE(inChild(childOpen(OpenMode::Shared, [](WorkArea* c) {
        c->ordSetFocus("livcai4");
        return c->seek(Value("555")) && c->recNo() == 5;
    })));
    EXPECT_TRUE(test::headerIsConsistent(table, test::cashBookFields()));
}

} // namespace
} // namespace vz::table
