// The engine's invariants stop the program where the build checks them: each
// kind is broken here through an internal entry point or a crafted file, and
// the process must die naming the broken rule instead of writing on.
#include "dbf_test_helper.h"
#include "platform/invariant.h"
#include "platform/io/file_handle.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_page.h"
#include "platform/table/cdx_pager.h"
#include "platform/table/dbf_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vz::table {
namespace {

using test::TempFolder;

class Invariant : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kInvariantsChecked)
            GTEST_SKIP() << "built without VZ_ASSERTS";
        // The child runs the test again from the start: no state of this
        // process (threads, Qt) is shared with it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    TempFolder folder;
};

std::string key(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "K%07d", i);
    return text;
}

TEST_F(Invariant, ANodeThatOverflowsItsPageIsNeverEncoded)
{
    CdxNode node;
    node.keyLength = 8;
    for (int i = 0; i < 200; ++i) // about 488 bytes hold fewer than 100 such keys
        node.insert(node.count(), key(i * 7919), static_cast<std::uint32_t>(i * 104729 + 1));
    ASSERT_FALSE(cdxNodeFits(node));
    std::array<char, kCdxPageSize> page{};
    EXPECT_DEATH(encodeCdxPage(node, page.data()), "invariant broken: cdxNodeFits\\(node\\)");
}

TEST_F(Invariant, AKeyOfAnotherLengthNeverEntersANode)
{
    CdxNode node;
    node.keyLength = 8;
    node.insert(0, key(1), 1);
    EXPECT_DEATH(node.insert(1, "SHORT", 2), "invariant broken: key.size\\(\\) == ");
    EXPECT_DEATH(node.setEntry(0, "A KEY OF TOO MANY BYTES", 1), "invariant broken: key.size\\(\\) == ");
}

// Two leaves side by side in a crafted file, the second not linking back to
// the first: a write of the first must not carry the broken link on.
TEST_F(Invariant, SiblingsThatDoNotLinkBackAreNeverWritten)
{
    const auto path = folder.file("LINKS.CDX");
    constexpr std::uint32_t first = 2 * kCdxPageSize, second = 3 * kCdxPageSize;
    {
        io::FileHandle file = io::FileHandle::create(path);
        std::string bytes(4 * kCdxPageSize, '\0');
        CdxNode leaf;
        leaf.keyLength = 8;
        leaf.insert(0, key(1), 1);
        leaf.offset = first;
        leaf.right = second;
        encodeCdxPage(leaf, bytes.data() + first);
        leaf.offset = second;
        leaf.right = kCdxNoPage; // and left stays "none": the link back is missing
        encodeCdxPage(leaf, bytes.data() + second);
        file.writeAt(0, bytes.data(), bytes.size());
    }
    io::FileHandle file = io::FileHandle::open(path);
    CdxPager pager(file);
    pager.reset(0, file.size());
    CdxNode& node = pager.node(first, 8, ' ');
    ASSERT_EQ(pager.node(second, 8, ' ').left, kCdxNoPage);
    pager.markDirty(node);
    EXPECT_DEATH(pager.flush(), "invariant broken: after->left == node.offset");
}

TEST_F(Invariant, AHeaderNeverCountsRecordsTheFileDoesNotHold)
{
    const auto path = folder.file("BOOK.DBF");
    DbfFile::create(path, test::cashBookFields());
    auto dbf = DbfFile::open(path, OpenMode::Exclusive);
    dbf->writeNewRecord(1, dbf->blankRecord());
    dbf->writeHeader(1); // as many as it holds
    EXPECT_DEATH(dbf->writeHeader(3), "invariant broken: recordCount <= this->recordCount\\(\\)");
}

// An index found sound is checked after every write: a page damaged behind
// the writer's back is found at the end of the next write, which dies.
TEST_F(Invariant, AWriteBracketEndsWithASoundIndex)
{
    const auto path = folder.file("TREES.CDX");
    auto cdx = CdxFile::create(path, OpenMode::Exclusive);
    std::vector<KeyEntry> keys;
    for (int i = 0; i < 2000; ++i)
        keys.push_back({key(i), static_cast<std::uint32_t>(i + 1)});
    cdx->buildTag({"A", "A", "", KeyType::Character, 8, false}, keys);
    cdx->buildTag({"B", "B", "", KeyType::Character, 8, false}, {{key(1), 1}});
    cdx->insertKey(0, {key(5000), 5000}); // a sound file passes
    ASSERT_TRUE(checkCdx(path).ok());
    // Tag B's one-page tree went last into the file: its page is spoiled.
    const std::uint64_t size = std::filesystem::file_size(path);
    const char badAttributes = '\x7F'; // no page has these
    io::FileHandle::open(path).writeAt(size - kCdxPageSize, &badAttributes, 1);
    ASSERT_FALSE(checkCdx(path).ok());
    EXPECT_DEATH(cdx->insertKey(0, {key(6000), 6000}), "invariant broken: report.ok\\(\\)");
}

// The read/write bracket's steps (cdx_bracket.h) that a caller of the index
// file can break.

// A caller that goes on writing after one of its writes failed: the bracket's
// changes are to be dropped, so nothing more may enter it.
TEST_F(Invariant, AFailedWriteBracketTakesNoMoreWrites)
{
    auto cdx = CdxFile::create(folder.file("FAILED.CDX"), OpenMode::Exclusive);
    cdx->buildTag({"A", "A", "", KeyType::Character, 8, false}, {{key(1), 1}});
    cdx->beginWrite();
    EXPECT_THROW(cdx->insertKey(0, {"SHORT", 2}), TableError);
    EXPECT_DEATH(cdx->insertKey(0, {key(2), 2}), "BeginWrite refused in Failed");
    cdx->abandonWrite();
}

// An index with one tag, left carrying the writing mark of a writer that stopped.
std::filesystem::path halfWrittenIndex(const TempFolder& folder)
{
    const auto path = folder.file("HALF.CDX");
    CdxFile::create(path, OpenMode::Exclusive)->buildTag({"A", "A", "", KeyType::Character, 8, false}, {{key(1), 1}});
    io::FileHandle::open(path).writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
    return path;
}

// A repair whose rebuild failed but that returns as if it had rebuilt: the
// file would be taken as repaired, still marked and not rebuilt.
TEST_F(Invariant, ARepairThatSwallowsItsFailureIsNeverTakenAsDone)
{
    const auto path = halfWrittenIndex(folder);
    const auto swallowing = [](CdxFile& file) {
        try {
            file.buildTag({"OTHER", "A", "", KeyType::Character, 8, false}, {}); // does not cover tag A: fails
        } catch (const TableError&) {
        }
    };
    EXPECT_DEATH(CdxFile::open(path, OpenMode::Exclusive, swallowing), "a write refused in Failed");
}

// A repair that leaves a write bracket of its own open would leave the file
// inside a write for good.
TEST_F(Invariant, ARepairEndsEveryBracketItBegins)
{
    const auto path = halfWrittenIndex(folder);
    const auto leaving = [](CdxFile& file) {
        file.beginWrite();
        file.buildTag({"A", "A", "", KeyType::Character, 8, false}, {{key(1), 1}});
    };
    EXPECT_DEATH(CdxFile::open(path, OpenMode::Exclusive, leaving), "EndRepair refused in Repairing");
}

} // namespace
} // namespace vz::table
