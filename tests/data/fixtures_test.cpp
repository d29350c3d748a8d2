// The checks and the rebuild on tables written by another engine of the format.
#include "data_helper.h"
#include "data/criadbf1.h"
#include "data/indexa.h"
#include "platform/table/engine.h"

#include <filesystem>

namespace vz::data::test {
namespace {

namespace fs = std::filesystem;

// Before each test, copies the four tables and their indexes from the peer fixture into a fresh
// drive root.
class PeerTablesTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        const fs::path peer = vz::test::fixturesDir() / "cdx-peer-1k";
        fs::create_directory(companyFolder());
        for (const char* name : {"SEMPRE06", "HISTORIC", "CONTAS", "LIVCAIXA"}) {
            // LIVCAIXA is the only table of the company folder; the other three are shared tables
            // in the data folder.
            const fs::path folder = std::string(name) == "LIVCAIXA" ? companyFolder() : dataFolder();
            for (const char* extension : {".DBF", ".CDX"}) {
                const fs::path copy = folder / (std::string(name) + extension);
                fs::copy_file(peer / (std::string(name) + extension), copy);
                // copy_file carries the source's permission bits over, so owner write is added
                // here; the rebuild in the second test rewrites these files.
                fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
            }
        }
    }
};

TEST_F(PeerTablesTest, PassTheChecksUntouched)
{
    // Aging the files first means that any write made by the checks would move a modification time
    // and make the two snapshots differ.
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    RecordingProgress progress;
    int tctdcria = 1;

    EXPECT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_FALSE(sharedIndexNeedsRebuild(folders));
    EXPECT_FALSE(companyIndexNeedsRebuild(folders));

    EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(PeerTablesTest, ReorganisedBookLosesItsDeletedEntriesAndKeepsItsOrders)
{
    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    // Read before the rebuild: tag 2 hides deleted records, so this column must come out unchanged
    // once the pack has removed them.
    const auto visibleBefore = columnInOrder(dbf, 2, "VALORMO");
    RecordingProgress progress;

    ASSERT_TRUE(REORGANIZ2(progress, folders));

    EXPECT_EQ(progress.titles, QStringList({"001/005 0000001000 LIVCAIXA Organizando"}));
    // Only the records that survive the pack remain, and tag 1 must still walk every one of them
    // in ascending key order.
    EXPECT_EQ(readRows(dbf).size(), 892u);
    EXPECT_EQ(columnInOrder(dbf, 2, "VALORMO"), visibleBefore);
    const auto keys = columnInOrder(dbf, 1, "DATAMOV");
    EXPECT_EQ(keys.size(), 892u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

} // namespace
} // namespace vz::data::test
