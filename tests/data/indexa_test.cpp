#include "data/indexa.h"

#include "data_helper.h"
#include "data/criadbf1.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "support/other_station.h"

#include <filesystem>
#include <fstream>

namespace vz::data::test {
namespace {

namespace fs = std::filesystem;
using vz::test::OtherStation;

class IndexaTest : public DataFolderTest {
protected:
    void makeSharedTables()
    {
        makeTable(dataFolder() / "SEMPRE06.DBF", SEMPRE06().fields,
                  {{{"NUMREMP", "02"}, {"RASOEMP", "BETA"}},
                   {{"NUMREMP", "03"}, {"RASOEMP", "GAMA"}, {"deleted", "*"}},
                   {{"NUMREMP", "01"}, {"RASOEMP", "ALFA"}}});
        makeTable(dataFolder() / "HISTORIC.DBF", HISTORIC().fields,
                  {{{"CODIHIS", "002"}, {"NOMEHIS", "A"}}, {{"CODIHIS", "001"}, {"NOMEHIS", "B"}}});
        makeTable(dataFolder() / "CONTAS.DBF", CONTAS().fields,
                  {{{"CODICON", "001"}, {"NOMECON", "Z"}, {"deleted", "*"}}, {{"CODICON", "002"}, {"NOMECON", "Y"}}});
    }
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
    fs::remove(dataFolder() / "HISTORIC.CDX");
    // Deleted again after the first rebuild: the second one must pack it away.
    table::use(dataFolder() / "HISTORIC.DBF", "H", table::OpenMode::Exclusive)->deleteRecord();
    table::closeAll();
    ASSERT_TRUE(sharedIndexMissing(folders));
    progress = {};

    ASSERT_TRUE(REORGANIZA(progress, folders));

    EXPECT_EQ(readTags(dataFolder() / "SEMPRE06.CDX"),
              std::vector<std::string>({"SEMPRE1=numremp", "SEMPRE2=rasoemp"}));
    EXPECT_EQ(readTags(dataFolder() / "HISTORIC.CDX"),
              std::vector<std::string>({"HISTORI1=codihis", "HISTORI2=nomehis"}));
    EXPECT_EQ(readTags(dataFolder() / "CONTAS.CDX"),
              std::vector<std::string>({"CONTAS1=codicon", "CONTAS2=nomecon"}));
    EXPECT_FALSE(sharedIndexMissing(folders));
    EXPECT_EQ(readRows(dataFolder() / "SEMPRE06.DBF").size(), 2u);
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF").size(), 1u);
    EXPECT_EQ(readRows(dataFolder() / "CONTAS.DBF").size(), 1u);
    EXPECT_EQ(columnInOrder(dataFolder() / "SEMPRE06.DBF", 1, "NUMREMP"), std::vector<std::string>({"01", "02"}));
    EXPECT_EQ(columnInOrder(dataFolder() / "SEMPRE06.DBF", 2, "RASOEMP"), std::vector<std::string>({"ALFA", "BETA"}));

    EXPECT_EQ(progress.titles, QStringList({"002/004 0000000002 SEMPRE06 Organizando",
                                            "005/004 0000000002 HISTORIC Organizando",
                                            "006/004 0000000001 CONTAS Organizando"}));
    EXPECT_EQ(progress.texts,
              QStringList({"Arquivos em modo exclusivo...", "Aguarde apagando indices Antigos..",
                           "Empresas - 0/1", "Empresas - 1/1", "Classificando Historico",
                           QStringLiteral("Históricos - 0/2"), QStringLiteral("Históricos - 1/2"),
                           QStringLiteral("Históricos - 2/2"), "Classificando Contas", "Contas - 0/2",
                           "Contas - 1/2", "Contas - 2/2"}));
    EXPECT_EQ(progress.totals, std::vector<int>({4}));
    EXPECT_EQ(progress.positions, std::vector<int>({1, 2, 4, 4, 4}));
    EXPECT_TRUE(table::exclusiveDefault());
}

TEST_F(IndexaTest, DamagedIndexFilesCountAsMissing)
{
    makeSharedTables();
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    ASSERT_FALSE(sharedIndexMissing(folders));
    ASSERT_FALSE(companyIndexMissing(folders));

    // A file cut short, as a crash in the middle of a write could leave it.
    fs::resize_file(companyFolder() / "LIVCAIXA.CDX", 100);
    EXPECT_TRUE(companyIndexMissing(folders));
    // Garbage where the header of a shared index was.
    const fs::path contas = dataFolder() / "CONTAS.CDX";
    const auto size = fs::file_size(contas);
    fs::remove(contas);
    { std::ofstream(contas, std::ios::binary) << std::string(size, '\xFF'); }
    EXPECT_TRUE(sharedIndexMissing(folders));

    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    EXPECT_FALSE(sharedIndexMissing(folders));
    EXPECT_FALSE(companyIndexMissing(folders));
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
    EXPECT_EQ(readRows(dbf).size(), 3u);
    EXPECT_EQ(columnInOrder(dbf, 2, "VALORMO"), std::vector<std::string>({"5.00", "30.00", "10.00"}));
    EXPECT_EQ(columnInOrder(dbf, 3, "CODIHIS"), std::vector<std::string>({"001", "002", "003"}));
    EXPECT_EQ(progress.titles, QStringList({"001/005 0000000004 LIVCAIXA Organizando"}));
    EXPECT_EQ(progress.texts,
              QStringList({"Arquivos em modo exclusivo...", "Aguarde apagando indices Antigos..",
                           QStringLiteral("Classificando Usuários"), "Classificando Livro Dudud",
                           "Livro caixa - 0/4", "Livro caixa - 1/4", "Livro caixa - 2/4",
                           "Livro caixa - 3/4", "Livro caixa - 4/4"}));
    EXPECT_EQ(progress.totals, std::vector<int>({5}));
    EXPECT_EQ(progress.positions, std::vector<int>({2, 3, 4, 5, 5}));
}

TEST_F(IndexaTest, BookOpenElsewhereStopsTheRebuildBeforeAnythingIsErased)
{
    makeCashBook();
    RecordingProgress progress;
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());
    OtherStation other(companyFolder() / "LIVCAIXA.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());

    EXPECT_FALSE(companyTableFree(folders));
    EXPECT_FALSE(REORGANIZ2(progress, folders));

    EXPECT_EQ(snapshot(companyFolder()), before);
}

TEST_F(IndexaTest, SharedTableOpenElsewhereStopsTheSharedRebuild)
{
    makeSharedTables();
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    OtherStation other(dataFolder() / "CONTAS.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());
    RecordingProgress progress;

    EXPECT_FALSE(sharedTablesFree(folders));
    EXPECT_FALSE(REORGANIZA(progress, folders));

    EXPECT_EQ(snapshot(dataFolder()), before);
}

} // namespace
} // namespace vz::data::test
