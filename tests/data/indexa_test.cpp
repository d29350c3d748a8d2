/*
 * Checks the index rebuilds of the shared tables in the data folder (REORGANIZA) and of the
 * company's cash book (REORGANIZ2), together with the checks that decide when each rebuild must
 * run and whether its tables are free. Each test builds small tables with makeTable in the
 * fixture's temporary drive root. It then runs a rebuild through a RecordingProgress and reads
 * back tags, row counts and column orders. Files are damaged between calls, either byte by byte or
 * through the table engine. Snapshots of aged files prove that a check or a refused rebuild writes
 * nothing, and an OtherStation holding a table shared stands for another user whose work must
 * block or postpone a rebuild.
 */
#include "data/indexa.h"

#include "data_helper.h"
#include "data/criadbf1.h"
#include "data/table_defs.h"
#include "platform/gui/boxscript.h"
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_header.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "support/case_name.h"
#include "support/other_station.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace vz::data::test {
namespace {

namespace fs = std::filesystem;
using vz::test::OtherStation;

class IndexaTest : public DataFolderTest {
protected:
    void makeSharedTables()
    {
        // Keys arrive as 02, 03 (deleted), 01, so a correct tag order differs from record order
        // and the deleted row must vanish in the pack.
        makeTable(dataFolder() / "SEMPRE06.DBF", SEMPRE06().fields,
                  {{{"NUMREMP", "02"}, {"RASOEMP", "BETA"}},
                   {{"NUMREMP", "03"}, {"RASOEMP", "GAMA"}, {"deleted", "*"}},
                   {{"NUMREMP", "01"}, {"RASOEMP", "ALFA"}}});
        makeTable(dataFolder() / "HISTORIC.DBF", HISTORIC().fields,
                  {{{"CODIHIS", "002"}, {"NOMEHIS", "A"}}, {{"CODIHIS", "001"}, {"NOMEHIS", "B"}}});
        makeTable(dataFolder() / "CONTAS.DBF", CONTAS().fields,
                  {{{"CODICON", "001"}, {"NOMECON", "Z"}, {"deleted", "*"}}, {{"CODICON", "002"}, {"NOMECON", "Y"}}});
    }
    // Four entries: two share the day 20160110 with S written before E, one is deleted, and one
    // carries CODIHIS 003.
    void makeCashBook()
    {
        fs::create_directory(companyFolder());
        makeTable(companyFolder() / "LIVCAIXA.DBF", LIVCAIXA().fields,
                  {{{"DATAMOV", "20160110"}, {"TIPOMOV", "S"}, {"VALORMO", "10.00"}, {"CODIHIS", "002"}},
                   {{"DATAMOV", "20160105"}, {"TIPOMOV", "S"}, {"VALORMO", "1.00"}, {"deleted", "*"}},
                   {{"DATAMOV", "20160110"}, {"TIPOMOV", "E"}, {"VALORMO", "30.00"}, {"CODIHIS", "001"}},
                   {{"DATAMOV", "20160102"}, {"TIPOMOV", "E"}, {"VALORMO", "5.00"}, {"CODIHIS", "003"}}});
    }
};

TEST_F(IndexaTest, MissingHistoryIndexRebuildsAllSixSharedTags)
{
    makeSharedTables();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZA(progress, folders));
    // Losing only HISTORIC.CDX must be enough to make the shared check ask for a rebuild of all
    // three tables.
    fs::remove(dataFolder() / "HISTORIC.CDX");
    // Deleted again after the first rebuild: the second one must pack it away.
    table::use(dataFolder() / "HISTORIC.DBF", "H", table::OpenMode::Exclusive)->deleteRecord();
    // Releases the exclusive hold so the check and the rebuild below can open the table
    // themselves.
    table::closeAll();
    ASSERT_TRUE(sharedIndexNeedsRebuild(folders));
    // Clears the recorder so that only the second rebuild's messages are compared.
    progress = {};

    ASSERT_TRUE(REORGANIZA(progress, folders));

    EXPECT_EQ(readTags(dataFolder() / "SEMPRE06.CDX"),
              std::vector<std::string>({"SEMPRE1=numremp", "SEMPRE2=rasoemp"}));
    EXPECT_EQ(readTags(dataFolder() / "HISTORIC.CDX"),
              std::vector<std::string>({"HISTORI1=codihis", "HISTORI2=nomehis"}));
    EXPECT_EQ(readTags(dataFolder() / "CONTAS.CDX"),
              std::vector<std::string>({"CONTAS1=codicon", "CONTAS2=nomecon"}));
    EXPECT_FALSE(sharedIndexNeedsRebuild(folders));
    // SEMPRE06 keeps 2 of its 3 rows and CONTAS keeps 1 of its 2, because their deleted rows were
    // packed by the first rebuild.
    EXPECT_EQ(readRows(dataFolder() / "SEMPRE06.DBF").size(), 2u);
    // HISTORIC had two live rows until one was deleted above, so the second rebuild leaves one.
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF").size(), 1u);
    EXPECT_EQ(readRows(dataFolder() / "CONTAS.DBF").size(), 1u);
    // Tag 1 orders by NUMREMP, so 01 precedes 02 even though 02 was written first.
    EXPECT_EQ(columnInOrder(dataFolder() / "SEMPRE06.DBF", 1, "NUMREMP"), std::vector<std::string>({"01", "02"}));
    EXPECT_EQ(columnInOrder(dataFolder() / "SEMPRE06.DBF", 2, "RASOEMP"), std::vector<std::string>({"ALFA", "BETA"}));

    // The ten-digit field matches each table's record count before this pack: 2 for SEMPRE06, 2
    // for HISTORIC (one of them deleted) and 1 for CONTAS.
    EXPECT_EQ(progress.titles, QStringList({"002/004 0000000002 SEMPRE06 Organizando",
                                            "005/004 0000000002 HISTORIC Organizando",
                                            "006/004 0000000001 CONTAS Organizando"}));
    EXPECT_EQ(progress.texts,
              QStringList({"Arquivos em modo exclusivo...", "Aguarde apagando indices Antigos..",
                           "Empresas - 0/1", "Empresas - 1/1", "Classificando Historico",
                           QStringLiteral("Históricos - 0/2"), QStringLiteral("Históricos - 1/2"),
                           QStringLiteral("Históricos - 2/2"), "Classificando Contas", "Contas - 0/2",
                           "Contas - 1/2", "Contas - 2/2"}));
    // A single total is announced for the whole run, and the positions never go back.
    EXPECT_EQ(progress.totals, std::vector<int>({4}));
    EXPECT_EQ(progress.positions, std::vector<int>({1, 2, 4, 4, 4}));
    // After the rebuild, the engine's default open mode is exclusive.
    EXPECT_TRUE(table::exclusiveDefault());
}

TEST_F(IndexaTest, DamagedIndexFilesCountAsMissing)
{
    makeSharedTables();
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    ASSERT_FALSE(sharedIndexNeedsRebuild(folders));
    ASSERT_FALSE(companyIndexNeedsRebuild(folders));

    // A file cut short, as a crash in the middle of a write could leave it.
    fs::resize_file(companyFolder() / "LIVCAIXA.CDX", 100);
    // An index cut to 100 bytes is judged unsound, just as a missing one is.
    EXPECT_TRUE(companyIndexNeedsRebuild(folders));
    // Garbage where the header of a shared index was.
    const fs::path contas = dataFolder() / "CONTAS.CDX";
    // The garbage file keeps the original length, so only its content can reveal the damage.
    const auto size = fs::file_size(contas);
    fs::remove(contas);
    { std::ofstream(contas, std::ios::binary) << std::string(size, '\xFF'); }
    EXPECT_TRUE(sharedIndexNeedsRebuild(folders));

    // Each rebuild repairs the damage in its own folder and leaves both checks satisfied.
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    EXPECT_FALSE(sharedIndexNeedsRebuild(folders));
    EXPECT_FALSE(companyIndexNeedsRebuild(folders));
    // CONTAS.CDX gets both of its defined tags back in order, despite the garbage header.
    EXPECT_EQ(readTags(dataFolder() / "CONTAS.CDX"),
              std::vector<std::string>({"CONTAS1=codicon", "CONTAS2=nomecon"}));
}

TEST_F(IndexaTest, CashBookRebuildPacksAndSortsEntriesBeforeExitsOfADay)
{
    makeCashBook();
    RecordingProgress progress;

    ASSERT_TRUE(REORGANIZ2(progress, folders));

    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    EXPECT_EQ(readTags(companyFolder() / "LIVCAIXA.CDX"),
              std::vector<std::string>({"LIVCAI1=datamov", "LIVCAI2=dtos(datamov)+tipomov",
                                        "LIVCAI3=codihis", "LIVCAI4=codicon"}));
    // The four rows lose the deleted 1.00 entry in the pack.
    EXPECT_EQ(readRows(dbf).size(), 3u);
    // Tag 2 keys on dtos(datamov)+tipomov, so 20160102's 5.00 leads, and within 20160110 the E
    // entry (30.00) sorts before the S entry (10.00) that was written first.
    EXPECT_EQ(columnInOrder(dbf, 2, "VALORMO"), std::vector<std::string>({"5.00", "30.00", "10.00"}));
    // Tag 3 orders by CODIHIS: 30.00 has 001, 10.00 has 002 and 5.00 has 003.
    EXPECT_EQ(columnInOrder(dbf, 3, "CODIHIS"), std::vector<std::string>({"001", "002", "003"}));
    // The title shows the book's four records, the deleted one included, because it is set before
    // the pack.
    EXPECT_EQ(progress.titles, QStringList({"001/005 0000000004 LIVCAIXA Organizando"}));
    EXPECT_EQ(progress.texts,
              QStringList({"Arquivos em modo exclusivo...", "Aguarde apagando indices Antigos..",
                           QStringLiteral("Classificando Usuários"), "Classificando Livro Dudud",
                           "Livro caixa - 0/4", "Livro caixa - 1/4", "Livro caixa - 2/4",
                           "Livro caixa - 3/4", "Livro caixa - 4/4"}));
    EXPECT_EQ(progress.totals, std::vector<int>({5}));
    // One total of 5 is set, and the positions then climb to it, the last step being repeated.
    EXPECT_EQ(progress.positions, std::vector<int>({2, 3, 4, 5, 5}));
}

TEST_F(IndexaTest, BookOpenElsewhereStopsTheRebuildBeforeAnythingIsErased)
{
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    // Aged after the first rebuild, so that anything the refused rebuild touched would show in the
    // snapshot.
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());
    // Another station holds the book open shared, which must keep the company rebuild from getting
    // its exclusive use.
    OtherStation other(companyFolder() / "LIVCAIXA.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());

    EXPECT_FALSE(companyTableFree(folders));
    // The rebuild refuses as a whole; the snapshot below shows that not even the old index was
    // erased.
    EXPECT_FALSE(REORGANIZ2(progress, folders));

    EXPECT_EQ(snapshot(companyFolder()), before);
}

TEST_F(IndexaTest, SharedTableOpenElsewhereStopsTheSharedRebuild)
{
    makeSharedTables();
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    // One shared table held elsewhere is enough to stop the rebuild of all three.
    OtherStation other(dataFolder() / "CONTAS.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());
    RecordingProgress progress;

    EXPECT_FALSE(sharedTablesFree(folders));
    EXPECT_FALSE(REORGANIZA(progress, folders));

    EXPECT_EQ(snapshot(dataFolder()), before);
}

// An index file damaged in one way, beside the cash book of makeCashBook().
struct IndexCase {
    // Shown as the case's label through PrintTo and CaseName.
    const char* name;
    // Changes the company folder after a sound rebuild has given it a correct index.
    std::function<void(const fs::path& folder)> damage;
    // Whether companyIndexNeedsRebuild must answer yes after the damage.
    bool rebuilt;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

// Takes the first key out of tag n (0-based) of the book's index.
void dropFirstKey(const fs::path& folder, int tag)
{
    // Exclusive, so that the key can be removed; the handle closes the file when it leaves scope.
    const auto index = table::CdxFile::open(folder / "LIVCAIXA.CDX", table::OpenMode::Exclusive);
    const auto first = index->first(tag);
    // An ASSERT in a void helper only ends the helper, so the failure is still recorded for the
    // calling test.
    ASSERT_TRUE(first);
    // Leaves the tag with one key fewer than the table has records.
    ASSERT_TRUE(index->removeKey(tag, *first));
}

// The book's index built from the tags given, in this order.
void buildTags(const fs::path& folder, const std::vector<table::TagSpec>& tags)
{
    // The old index is removed first, so ordCreate writes a file that holds only these tags.
    fs::remove(folder / "LIVCAIXA.CDX");
    table::use(folder / "LIVCAIXA.DBF", "B", table::OpenMode::Exclusive)->ordCreate({}, tags);
    // Releases the table so that the test's own checks can open it.
    table::closeAll();
}

class CompanyIndexTest : public IndexaTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(CompanyIndexTest, IndexIsRebuiltOnlyWhenUnsound)
{
    const IndexCase& c = GetParam();
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    c.damage(companyFolder());
    // Aged after the damage, so the snapshot would catch any write made by the check alone.
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());

    EXPECT_EQ(companyIndexNeedsRebuild(folders), c.rebuilt);

    EXPECT_EQ(snapshot(companyFolder()), before); // judging changes nothing
    // Cases judged sound need nothing further.
    if (!c.rebuilt)
        return;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    EXPECT_FALSE(companyIndexNeedsRebuild(folders));
    // Every order walks every record of the table, once.
    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    const auto rows = readRows(dbf);
    // After a rebuild no deleted rows remain, so each of the four orders must yield exactly as
    // many values as readRows.
    for (int order = 1; order <= 4; ++order)
        EXPECT_EQ(columnInOrder(dbf, order, "VALORMO").size(), rows.size()) << order;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyIndexTest,
    ::testing::Values(
        IndexCase{"sound", [](const fs::path&) {}, false},
        IndexCase{"a tag missing",
                  [](const fs::path& folder) {
                      // Only the first three tags, with livcai4 missing.
                      buildTags(folder, {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"},
                                         {"livcai3", "codihis"}});
                  },
                  true},
        IndexCase{"tags out of order",
                  [](const fs::path& folder) {
                      // All four tags with correct keys, but livcai1 and livcai2 swapped.
                      buildTags(folder, {{"livcai2", "dtos(datamov)+tipomov"}, {"livcai1", "datamov"},
                                         {"livcai3", "codihis"}, {"livcai4", "codicon"}});
                  },
                  true},
        IndexCase{"a tag with another key",
                  [](const fs::path& folder) {
                      // livcai3 keyed on codicon instead of codihis.
                      buildTags(folder, {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"},
                                         {"livcai3", "codicon"}, {"livcai4", "codicon"}});
                  },
                  true},
        IndexCase{"a further tag after the defined ones",
                  [](const fs::path& folder) {
                      // The four defined tags are correct; a trailing extra tag is tolerated, so
                      // no rebuild is expected.
                      buildTags(folder, {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"},
                                         {"livcai3", "codihis"}, {"livcai4", "codicon"}, {"extra", "histor1"}});
                  },
                  false},
        IndexCase{"first tag one key short", [](const fs::path& folder) { dropFirstKey(folder, 0); }, true},
        IndexCase{"last tag one key short", [](const fs::path& folder) { dropFirstKey(folder, 3); }, true},
        IndexCase{"keys naming records the table lacks",
                  [](const fs::path& folder) {
                      // A shorter table written apart from the index, which then comes back.
                      fs::rename(folder / "LIVCAIXA.CDX", folder / "KEPT.CDX");
                      // The table is rewritten with two records while the index still holds keys
                      // for the three left by the first rebuild.
                      makeTable(folder / "LIVCAIXA.DBF", LIVCAIXA().fields,
                                {{{"DATAMOV", "20160110"}, {"TIPOMOV", "S"}, {"VALORMO", "10.00"}},
                                 {{"DATAMOV", "20160105"}, {"TIPOMOV", "S"}, {"VALORMO", "1.00"}}});
                      fs::rename(folder / "KEPT.CDX", folder / "LIVCAIXA.CDX");
                  },
                  true},
        IndexCase{"flagged as left half-written",
                  [](const fs::path& folder) {
                      // Writes the half-written mark over its place in the index header.
                      std::fstream file(folder / "LIVCAIXA.CDX", std::ios::in | std::ios::out | std::ios::binary);
                      file.seekp(static_cast<std::streamoff>(table::kCdxWritingMarkAt));
                      file.write(table::kCdxWritingMark, sizeof table::kCdxWritingMark);
                  },
                  true},
        IndexCase{"a tree page overwritten",
                  [](const fs::path& folder) {
                      std::fstream file(folder / "LIVCAIXA.CDX", std::ios::in | std::ios::out | std::ios::binary);
                      // Overwrites the last 512 bytes of the file with 0x7F.
                      file.seekp(static_cast<std::streamoff>(fs::file_size(folder / "LIVCAIXA.CDX") - 512));
                      file << std::string(512, '\x7F');
                  },
                  true},
        IndexCase{"missing", [](const fs::path& folder) { fs::remove(folder / "LIVCAIXA.CDX"); }, true}),
    vz::test::CaseName());

TEST_F(IndexaTest, SharedRegisterWithATagShortOfKeysIsRebuiltAtStartUp)
{
    makeSharedTables();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_FALSE(sharedIndexNeedsRebuild(folders));
    {
        // Opened in its own scope so that the file is closed before the check runs; tag 1 is
        // CONTAS2, which loses its first key.
        const auto index = table::CdxFile::open(dataFolder() / "CONTAS.CDX", table::OpenMode::Exclusive);
        ASSERT_TRUE(index->removeKey(1, *index->first(1)));
    }

    EXPECT_TRUE(sharedIndexNeedsRebuild(folders));
    ASSERT_TRUE(REORGANIZA(progress, folders));
    EXPECT_FALSE(sharedIndexNeedsRebuild(folders));
}

TEST_F(IndexaTest, KeysShortWhileAnotherStationAppendsAreLeftToAFreeStart)
{
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    {
        // A station of the other engine appended a record and has the table
        // open: its keys follow at its commit (ours come with the append).
        OtherStation appending(dbf, table::OpenMode::Shared);
        ASSERT_TRUE(appending.granted());
        // Appended directly through the table file, bypassing any index update, so the new record
        // has no keys.
        const auto table = table::DbfFile::open(dbf, table::OpenMode::Shared);
        table->writeNewRecord(table->recordCount() + 1, table->blankRecord());

        // While another station still holds the table, the missing keys are not held against the
        // index.
        EXPECT_FALSE(companyIndexNeedsRebuild(folders));
    }
    // The station is gone and its record never got its keys.
    EXPECT_TRUE(companyIndexNeedsRebuild(folders));
}

// A book cut short (its header promised 5,000 entries, its file holds 100):
// the rebuild keeps the damaged file beside it under a name that says so and
// tells the operator, naming the book; the rebuilt book holds what was found.
TEST_F(IndexaTest, RebuildOfABookCutShortKeepsTheDamagedFileAndTellsTheOperator)
{
    // makeTable needs the company folder to exist.
    fs::create_directory(companyFolder());
    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    // 5,000 identical entries, so the header records 5,000 before the file is cut.
    makeTable(dbf, LIVCAIXA().fields,
              std::vector<Row>(5000, Row{{"DATAMOV", "20160105"}, {"TIPOMOV", "E"}, {"VALORMO", "1.00"}}));
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    // Keeps the first 100 records while the header still promises 5,000.
    cutShort(dbf, 100);
    // The damaged bytes as they stood before the rebuild, for comparison with the copy that is
    // kept.
    const std::string damaged = snapshot(companyFolder()).at("LIVCAIXA.DBF").bytes;
    // Records any dialog box raised during the rebuild; none may appear, because the notice goes
    // through the progress.
    gui::BoxScript boxes;
    // Drops notices from the first rebuild so that only the damaged run's notices are compared.
    progress.notices.clear();

    ASSERT_TRUE(companyIndexNeedsRebuild(folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));

    // The rebuilt header agrees with the 100 records that were found.
    EXPECT_EQ(headerCount(dbf), 100u);
    EXPECT_EQ(readRows(dbf).size(), 100u);
    // The kept copy holds the damaged file byte for byte.
    EXPECT_EQ(snapshot(companyFolder()).at("LIVCAIXA.DANIFICADO").bytes, damaged);
    // Builds the expected alert for a header count, a found count and the name of the kept copy.
    const auto told = [](int promised, int found, const QString& kept) {
        return Notice{Notice::Kind::Alert,
                             QStringLiteral("O arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF estava danificado: seu cabeçalho "
                                            "indicava %1 registros, mas só foram encontrados %2. O arquivo danificado "
                                            "foi guardado como \\DUDUD\\EMP01\\%3.")
                                 .arg(promised)
                                 .arg(found)
                                 .arg(kept),
                             QStringLiteral("Atenção")};
    };
    EXPECT_EQ(progress.notices, std::vector<Notice>({told(5000, 100, "LIVCAIXA.DANIFICADO")}));
    EXPECT_TRUE(boxes.shown().empty()); // the caller's progress box shows it
    EXPECT_FALSE(companyIndexNeedsRebuild(folders));

    // Sound now: a rebuild keeps nothing more and says nothing.
    progress.notices.clear();
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    // A sound book yields no notice and no further copy.
    EXPECT_TRUE(progress.notices.empty());
    // Cut short again: the first copy stays, the second takes a number.
    cutShort(dbf, 40);
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    // The header now promises 100 and only 40 remain; LIVCAIXA.DANIFICADO is taken, so the copy
    // becomes LIVCAIXA.DANIFICADO2.
    EXPECT_EQ(progress.notices, std::vector<Notice>({told(100, 40, "LIVCAIXA.DANIFICADO2")}));
    // The first kept copy is not overwritten.
    EXPECT_EQ(snapshot(companyFolder()).at("LIVCAIXA.DANIFICADO").bytes, damaged);
    EXPECT_EQ(readRows(dbf).size(), 40u);
}

// A book cut short whose index agrees with what is left needs no other
// reason to be rebuilt: the company opening rebuilds it while it is free
// (another station's write may be under way while it is not).
TEST_F(IndexaTest, BookCutShortWithAnAgreeingIndexIsRebuiltWhileFree)
{
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    const fs::path dbf = companyFolder() / "LIVCAIXA.DBF";
    // The header claims 9 records while the file holds 4, and the index agrees with those 4.
    setHeaderCount(dbf, 9);
    {
        OtherStation other(dbf, table::OpenMode::Shared);
        ASSERT_TRUE(other.granted());
        // While another station holds the book, a header ahead of the file may be a write in
        // progress, so it is not judged.
        EXPECT_FALSE(companyIndexNeedsRebuild(folders));
    }
    // Once the book is free, the count mismatch on its own calls for a rebuild.
    EXPECT_TRUE(companyIndexNeedsRebuild(folders));
}

} // namespace
} // namespace vz::data::test
