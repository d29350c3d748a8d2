// What the other stations do after one stopped in the middle of a write: a
// flagged index is rebuilt in place under its write lock, once, by whoever
// meets it first; what cannot be rebuilt is refused naming the file; a lock
// not granted or a key write that fails leaves no stale index behind.
#include "cash_book_helper.h"
#include "cdx_support_helper.h"
#include "dbf_test_helper.h"

#include "platform/io/file_handle.h"
#include "platform/io/lock.h"
#include "platform/io/write_budget.h"
#include "platform/table/byte_order.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_page.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "platform/table/workarea_record.h"
#include "support/holding_child.h"
#include "support/stations.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vz::table {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The byte range of the index file that serves as its write lock. Holding it from another process
// is enough to make a commit here wait and then fail as Busy.
constexpr io::LockRange kIndexLock{0x7FFFFFFE, 1};

// Reads the record straight from the DBF file, past any work area and the index, so it shows what
// was written to disk.
std::string codeOnDisk(const fs::path& table, std::uint32_t recno)
{
    const auto dbf = DbfFile::open(table, OpenMode::Shared);
    std::string record;
    dbf->readRecord(recno, record);
    return RecordView(*dbf, record).value(*dbf->fieldIndex("CODICON")).bytes();
}

// A station stopped in the middle of its commit of CODICON "Z99" into record
// 3: the record is written, its keys are not, the index is flagged.
void stopWriterMidCommit(const fs::path& table)
{
    // The writer runs in a child, so its work areas and locks go with it. With a budget of two
    // file changes it flags the index and writes record 3, then is stopped before any key write.
    // The parent only waits, so the table holds "Z99" while the tag still holds the old key.
    const pid_t pid = ::fork();
    if (pid == 0) {
        WorkArea* a = use(table, "STOPPED", OpenMode::Shared);
        a->goTo(3);
        a->rlock();
        a->put("CODICON", Value("Z99"));
        io::setWriteBudget(2); // the mark, then the record
        a->commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Another process holding the index's write lock (as a writer of either
// engine does) until released.
class IndexLockHolder {
public:
    // The child opens the CDX itself and takes the lock range. granted is false when the open
    // fails or the range cannot be taken.
    explicit IndexLockHolder(const fs::path& cdx)
        : child_([cdx] {
              const int fd = ::open(cdx.c_str(), O_RDWR | O_CLOEXEC);
              return fd >= 0 && io::tryLockRange(fd, kIndexLock, true);
          })
    {
    }
    bool granted() const { return child_.granted(); }
    void release() { child_.release(); }

private:
    vz::test::HoldingChild child_;
};

class IndexRepair : public ::testing::Test {
protected:
    // Every test starts from a freshly built book whose index agrees with its table.
    void SetUp() override
    {
        makeBook(table);
        ASSERT_TRUE(indexMatchesTable(table, cdx));
    }
    void TearDown() override { closeAll(); }

    vz::test::TempFolder folder;
    const fs::path table = folder.file("LIVCAIXA.DBF");
    const fs::path cdx = folder.file("LIVCAIXA.CDX");
};

TEST_F(IndexRepair, AStationMeetingAFlaggedIndexWaitsForTheWriteLockThenRebuildsIt)
{
    // The stopped commit leaves the index flagged and out of step. The open below meets the mark
    // at once but must wait for the held lock. 300 ms later, before letting go, the thread checks
    // that the flag is still set, which shows no rebuild ran under another process's lock. After
    // the rebuild, record 3 is found by "Z99" and no longer by its old code "A03".
    stopWriterMidCommit(table);
    ASSERT_EQ(codeOnDisk(table, 3), "Z99");
    ASSERT_TRUE(indexFlagged(cdx));
    ASSERT_FALSE(indexMatchesTable(table, cdx));

    IndexLockHolder holder(cdx);
    ASSERT_TRUE(holder.granted());
    bool flaggedWhileHeld = false;
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        flaggedWhileHeld = indexFlagged(cdx);
        holder.release();
    });
    WorkArea* a = use(table, {}, OpenMode::Shared); // meets the mark at once
    letGo.join();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(flaggedWhileHeld) << "rebuilt while another process held the write lock";
    a->ordSetFocus("livcai4");
    EXPECT_TRUE(a->seek(Value("Z99")));
    EXPECT_EQ(a->recNo(), 3u);
    EXPECT_FALSE(a->seek(Value("A03")));
    closeAll();
    EXPECT_FALSE(indexFlagged(cdx));
    EXPECT_TRUE(indexMatchesTable(table, cdx));
}

TEST_F(IndexRepair, StationsMeetingAFlaggedIndexTogetherGoOnAndOpenAreasSeeTheRebuild)
{
    // An area open since before the crash, its pages cached.
    WorkArea* early = use(table, "EARLY", OpenMode::Shared);
    early->ordSetFocus("livcai4");
    ASSERT_TRUE(early->seek(Value("A03")));
    // The counter at kCdxCounterAt is read before the crash so the rebuild can be counted. Four
    // stations then meet the flagged index together. Each must find "Z99" at record 3 and walk all
    // kBookRows keys, whichever of them did the rebuild.
    const std::uint32_t counterBefore = readBigEndian(vz::test::fileBytes(cdx).data() + kCdxCounterAt, 4);
    stopWriterMidCommit(table);
    ASSERT_TRUE(indexFlagged(cdx));

    const auto lines = vz::test::runStations(4, [&](int) {
        WorkArea* a = use(table, "STATION", OpenMode::Shared);
        a->ordSetFocus("livcai4");
        std::string line = a->seek(Value("Z99")) ? std::to_string(a->recNo()) : "missing";
        std::uint32_t keys = 0;
        for (a->goTop(); !a->eof(); a->skip())
            ++keys;
        return line + " " + std::to_string(keys);
    });
    for (const auto& line : lines)
        EXPECT_EQ(line, "3 " + std::to_string(kBookRows));
    EXPECT_TRUE(indexMatchesTable(table, cdx));
    // Once rebuilt, a single rebuild: the counter moved on by one, and the
    // early area drops what it had cached.
    EXPECT_EQ(readBigEndian(vz::test::fileBytes(cdx).data() + kCdxCounterAt, 4), counterBefore + 1);
    // The early area had found "A03" before the crash. Finding "Z99" now shows it reread the
    // rebuilt pages.
    EXPECT_TRUE(early->seek(Value("Z99")));
    EXPECT_EQ(early->recNo(), 3u);
    EXPECT_FALSE(early->seek(Value("A03")));
}

TEST_F(IndexRepair, ARebuildStoppedMidwayIsItselfRebuiltByTheNextStation)
{
    stopWriterMidCommit(table);
    // Each child's open starts the rebuild and is ended after 1, 3 or 6 file changes. The stops
    // act on the same files in turn, and after each one the index must still be flagged, so a
    // stopped rebuild never passes for a finished one. The open after the loop completes the
    // rebuild.
    for (long budget : {1L, 3L, 6L}) {
        SCOPED_TRACE("rebuild stopped after " + std::to_string(budget) + " changes");
        const pid_t pid = ::fork();
        if (pid == 0) {
            io::setWriteBudget(budget);
            use(table, "REBUILDER", OpenMode::Shared);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(indexFlagged(cdx));
    }
    WorkArea* a = use(table, {}, OpenMode::Shared);
    a->ordSetFocus("livcai4");
    EXPECT_TRUE(a->seek(Value("Z99")));
    closeAll();
    EXPECT_TRUE(indexMatchesTable(table, cdx));
}

TEST(IndexRepairPeerFile, AFlaggedIndexWrittenByTheOtherEngineIsRebuiltWithItsTagsInPlace)
{
    vz::test::TempFolder folder;
    copyCdxFixture(folder);
    const fs::path table = folder.file("LIVCAIXA.DBF");
    const fs::path cdx = folder.file("LIVCAIXA.CDX");
    // The other engine's file is flagged by writing kCdxWritingMark at kCdxWritingMarkAt, the mark
    // a stopped writer leaves.
    const std::string before = vz::test::fileBytes(cdx);
    std::string flagged = before;
    flagged.replace(kCdxWritingMarkAt, 4, kCdxWritingMark, 4);
    vz::test::writeBytes(cdx, flagged);

    use(table, {}, OpenMode::Shared)->goTop();
    closeAll();
    EXPECT_TRUE(indexMatchesTable(table, cdx));
    // The directory and the tag headers stay where other processes know them.
    const std::string after = vz::test::fileBytes(cdx);
    // The page right after the header must be byte for byte what it was. The four tags are still
    // listed, with the second keeping its key expression.
    EXPECT_EQ(after.compare(kCdxHeaderSize, kCdxPageSize, before, kCdxHeaderSize, kCdxPageSize), 0);
    const auto tags = CdxFile::open(cdx, OpenMode::Shared)->tags();
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[1].keyExpression, "dtos(datamov)+tipomov");
}

TEST_F(IndexRepair, AnIndexLockNotGrantedLeavesBothFilesAsTheyWereAndTheChangeGivenUp)
{
    WorkArea* a = use(table, {}, OpenMode::Shared);
    a->goTo(2);
    ASSERT_TRUE(a->rlock());
    a->put("CODICON", Value("Q02"));
    // A patience of 200 ms makes the commit give up while the holder keeps the lock. The commit
    // must throw Busy and name the CDX.
    setIndexLockPatience(std::chrono::milliseconds(200));
    {
        IndexLockHolder holder(cdx);
        ASSERT_TRUE(holder.granted());
        try {
            a->commit();
            ADD_FAILURE() << "commit went through a held index lock";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Kind::Busy);
            EXPECT_EQ(e.file(), cdx);
        }
        holder.release();
    }
    setIndexLockPatience(std::chrono::seconds(10));
    // Neither file was touched: the record keeps "A02" and the index carries no flag.
    EXPECT_EQ(codeOnDisk(table, 2), "A02");
    EXPECT_FALSE(indexFlagged(cdx));
    EXPECT_TRUE(indexMatchesTable(table, cdx));
    a->commit(); // the caller was told: nothing is written behind its back
    EXPECT_EQ(codeOnDisk(table, 2), "A02");
    // The given-up value has to be put again before a commit writes it.
    a->put("CODICON", Value("Q02"));
    a->commit();
    EXPECT_EQ(codeOnDisk(table, 2), "Q02");
    EXPECT_TRUE(indexMatchesTable(table, cdx));
}

// The root page of a tag, from the directory.
std::uint32_t tagRoot(const fs::path& cdx, const std::string& name)
{
    // The first four bytes, little-endian, give the directory page's offset. The directory is
    // decoded as a leaf page. The entry whose key begins with name holds, in its record number, an
    // offset whose first four bytes are returned as the root. The result is 0 when no entry
    // matches.
    const std::string bytes = vz::test::fileBytes(cdx);
    const auto le32 = [&](std::size_t at) { return readLittleEndian(bytes.data() + at, 4); };
    const std::uint32_t directory = le32(0);
    const CdxNode leaf = decodeCdxPage(bytes.data() + directory, directory, 10, ' ');
    for (std::size_t i = 0; i < leaf.count(); ++i)
        if (leaf.key(i).substr(0, name.size()) == name)
            return le32(leaf.recnos[i]);
    return 0;
}

TEST_F(IndexRepair, AKeyWriteThatFailsAfterTheRecordPutsItBackAndLeavesTheIndexFlaggedForTheRebuild)
{
    std::string bytes = vz::test::fileBytes(cdx);
    const std::uint32_t root = tagRoot(cdx, "LIVCAI4");
    ASSERT_GT(root, 0u);
    // Filling the livcai4 root page with 0xFF bytes makes the key write into that tag fail as
    // Corrupt, after the record itself has been written.
    bytes.replace(root, kCdxPageSize, kCdxPageSize, '\xFF');
    vz::test::writeBytes(cdx, bytes);

    WorkArea* a = use(table, {}, OpenMode::Shared);
    a->goTo(4);
    ASSERT_TRUE(a->rlock());
    a->put("CODICON", Value("K04"));
    try {
        a->commit();
        ADD_FAILURE() << "keys written into a damaged tag";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Corrupt);
        EXPECT_EQ(e.file(), cdx);
    }
    // The change is given up: the record is as before it, and the index,
    // which the write reached, is rebuilt at the next access.
    EXPECT_EQ(codeOnDisk(table, 4), "A04");
    EXPECT_TRUE(indexFlagged(cdx));
    // Using the tag rebuilds the flagged index, so the old code "A04" is found at record 4 and the
    // given-up "K04" is not.
    a->ordSetFocus("livcai4");
    EXPECT_FALSE(a->seek(Value("K04")));
    ASSERT_TRUE(a->seek(Value("A04")));
    EXPECT_EQ(a->recNo(), 4u);
    closeAll();
    EXPECT_TRUE(indexMatchesTable(table, cdx));
}

TEST_F(IndexRepair, WhatCannotBeRebuiltIsRefusedNamingTheFile)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void()> open;
        fs::path named;
    };
    // Flags the index by writing the mark. With breakDirectory it also fills the tag directory
    // page with 0xFF bytes.
    const auto flagIndex = [&](bool breakDirectory) {
        std::string bytes = vz::test::fileBytes(cdx);
        bytes.replace(kCdxWritingMarkAt, 4, kCdxWritingMark, 4);
        if (breakDirectory)
            bytes.replace(kCdxHeaderSize, kCdxPageSize, kCdxPageSize, '\xFF');
        vz::test::writeBytes(cdx, bytes);
    };
    const Case cases[] = {
        {"flagged, the tag list damaged", [&] { flagIndex(true); },
         [&] { use(table, {}, OpenMode::Shared); }, cdx},
        {"flagged, opened without its table", [&] { flagIndex(false); },
         [&] { CdxFile::open(cdx, OpenMode::Shared); }, cdx},
        {"table header damaged", [&] {
             std::string bytes = vz::test::fileBytes(table);
             bytes[10] = 7; // record length
             vz::test::writeBytes(table, bytes);
         },
         [&] { use(table, {}, OpenMode::Shared); }, table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh book, with the CDX removed first so makeBook starts
        // without one.
        fs::remove(cdx);
        makeBook(table);
        c.damage();
        // The second attempt shows that the refusal repeats: the first attempt left nothing behind
        // that would let the open go through.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                c.open();
                ADD_FAILURE() << "opened";
            } catch (const TableError& e) {
                EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << e.what();
                EXPECT_EQ(e.file(), c.named) << e.what();
            }
            closeAll();
        }
    }
}

TEST_F(IndexRepair, AStoppedCopysScratchFileGoesOnceNoProcessHoldsIt)
{
    // Scratch names here are the file's name, a number and a counter, ending in .tmp. The held one
    // must stay while its writer has it open. The index's scratch and the lower-case spelling go
    // at the next open. A .tmp name without that form is kept.
    const fs::path scratch = folder.file("LIVCAIXA.DBF.99999_0.tmp");
    const fs::path indexScratch = folder.file("LIVCAIXA.CDX.99999_1.tmp");
    const fs::path otherSpelling = folder.file("livcaixa.dbf.99998_0.tmp");
    const fs::path unrelated = folder.file("LIVCAIXA.DBF.old.tmp");
    std::ofstream(unrelated) << "kept";
    std::ofstream(indexScratch) << "left by a stopped index build";
    std::ofstream(otherSpelling) << "left by a stopped pack that spelt the name otherwise";
    vz::test::HoldingChild writer([&] {
        // static keeps the handle, and so the open file, alive after the lambda returns, until the
        // child is released.
        static io::FileHandle held = io::FileHandle::createScratch(scratch);
        return held.fd() >= 0;
    });
    ASSERT_TRUE(writer.granted());
    use(table, {}, OpenMode::Shared);
    closeAll();
    EXPECT_TRUE(fs::exists(scratch)) << "removed while its writer held it";
    EXPECT_FALSE(fs::exists(indexScratch));
    EXPECT_FALSE(fs::exists(otherSpelling));
    writer.release();
    use(table, {}, OpenMode::Shared);
    closeAll();
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_TRUE(fs::exists(unrelated));
}

} // namespace
} // namespace vz::table
