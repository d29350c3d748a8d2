// The routines the opening and the ribbon call: session variables in, the
// progress dialog, the messages and the end of the program out.
#include "data_helper.h"
#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "support/other_station.h"
#include "upkeep/index_routines.h"
#include "upkeep/program_end.h"
#include "upkeep/structure_routines.h"

#include <filesystem>

namespace vz::upkeep::test {

using namespace vz::data;
using namespace vz::data::test;
namespace {

namespace fs = std::filesystem;
using vz::test::OtherStation;
using gui::BoxKind;
using gui::ShownBox;

// Sets the session variables the routines read before each test and swaps the program-end hook for
// a counter, so a routine that would end the program returns and the test can count how many times
// it would have ended.
class RoutinesTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // TEMP names the company subfolder EMP01 in which the book tables are created.
        table::memvars::set("TMAE", table::Value("DUDUD"));
        table::memvars::set("TEMP", table::Value("EMP01"));
        // TCTDCRIA starts at 1; after the four opening routines the first test expects it at 5.
        table::memvars::set("TCTDCRIA", table::Value::number(1));
        // setProgramEnd returns the hook it replaces; it is kept so TearDown can put it back.
        previousEnding_ = setProgramEnd([this] { ++ends; });
    }
    void TearDown() override
    {
        // The hook is restored before the folder is torn down, so later tests get the one they
        // had.
        setProgramEnd(previousEnding_);
        DataFolderTest::TearDown();
    }
    // The boxes shown, leaving out the progress dialogs.
    std::vector<ShownBox> messages() const
    {
        std::vector<ShownBox> shown;
        for (const ShownBox& box : script.shown())
            if (box.kind != BoxKind::Meter)
                shown.push_back(box);
        return shown;
    }

    gui::BoxScript script;
    int ends = 0;

private:
    ProgramEnd previousEnding_;
};

TEST_F(RoutinesTest, OpeningOnAnEmptyDataFolderCreatesAndIndexesEverything)
{
    EXPECT_TRUE(CRIADBFE());
    EXPECT_TRUE(CRIACDX());
    EXPECT_TRUE(CRIADBFF());
    EXPECT_TRUE(CRIACDXEMP());

    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(messages().empty());
    const ShownBox check{BoxKind::Meter, "Criando Arquivos.", " Arquivos 1/1"};
    const ShownBox rebuild{BoxKind::Meter, "Preparando...", "Reorganizar Indices"};
    // Each creating routine shows the "Criando Arquivos." meter and each index routine the
    // "Preparando..." meter, first for the shared tables and then for the company's.
    EXPECT_EQ(script.shown(), std::vector<ShownBox>({check, rebuild, check, rebuild}));
    EXPECT_EQ(table::memvars::get("TCTDCRIA")->decimal(), text::Decimal(5));
    for (const char* file : {"SEMPRE06.DBF", "SEMPRE06.CDX", "HISTORIC.DBF", "HISTORIC.CDX", "CONTAS.DBF",
                             "CONTAS.CDX", "EMP01/LIVCAIXA.DBF", "EMP01/LIVCAIXA.CDX"})
        EXPECT_TRUE(fs::exists(dataFolder() / file)) << file;
    // The new register and account tables each get one seed row.
    EXPECT_EQ(columnInOrder(dataFolder() / "SEMPRE06.DBF", 1, "RASOEMP"),
              std::vector<std::string>({"EMPRESA DEMONSTRACAO"}));
    EXPECT_EQ(columnInOrder(dataFolder() / "CONTAS.DBF", 2, "NOMECON"),
              std::vector<std::string>({"CONTAS DIVERSAS"}));
}

TEST_F(RoutinesTest, ErasingOneSharedIndexRebuildsAllThree)
{
    CRIADBFE();
    CRIACDX();
    fs::remove(dataFolder() / "HISTORIC.CDX");
    // The baseline is taken after ageFiles; each shared index must show a different modified time
    // after the rebuild.
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());

    // Only HISTORIC.CDX is missing, yet SEMPRE06.CDX and CONTAS.CDX are rewritten too, and all
    // three come back with both their tags.
    CRIACDX();

    EXPECT_EQ(ends, 0);
    const auto after = snapshot(dataFolder());
    for (const char* index : {"SEMPRE06.CDX", "CONTAS.CDX"})
        EXPECT_NE(after.at(index).modified, before.at(index).modified) << index;
    EXPECT_EQ(readTags(dataFolder() / "HISTORIC.CDX"),
              std::vector<std::string>({"HISTORI1=codihis", "HISTORI2=nomehis"}));
    EXPECT_EQ(readTags(dataFolder() / "SEMPRE06.CDX"),
              std::vector<std::string>({"SEMPRE1=numremp", "SEMPRE2=rasoemp"}));
    EXPECT_EQ(readTags(dataFolder() / "CONTAS.CDX"),
              std::vector<std::string>({"CONTAS1=codicon", "CONTAS2=nomecon"}));
}

TEST_F(RoutinesTest, TableToRebuildOpenElsewhereEndsTheProgramWithItsMessage)
{
    // Its second field bears another name: it is to be rebuilt.
    makeTable(dataFolder() / "CONTAS.DBF", {{"CODICON", 'C', 3, 0}, {"DESCRIC", 'C', 40, 0}}, {{{"CODICON", "001"}}});
    // Another station holds CONTAS.DBF shared, so it cannot be rebuilt: the program ends once with
    // the network message.
    OtherStation other(dataFolder() / "CONTAS.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());

    EXPECT_FALSE(CRIADBFE());

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(messages(), std::vector<ShownBox>({{BoxKind::Info, "Arquivo Aberto na Rede , Feche e Execute novamente",
                                                  QStringLiteral("INFORMAÇÃO")}}));
    // No rebuild copy is left behind when the rebuild is refused.
    EXPECT_FALSE(fs::exists(dataFolder() / "CONTAS.ALT"));
}

TEST_F(RoutinesTest, EarlierRebuildCopyInTheWayEndsTheProgramWithAMessage)
{
    makeTable(dataFolder() / "CONTAS.DBF", {{"CODICON", 'C', 3, 0}, {"DESCRIC", 'C', 40, 0}}, {{{"CODICON", "001"}}});
    // A leftover CONTAS.ALT stands where the rebuild copy would go; the program ends and the
    // message names that file.
    makeTable(dataFolder() / "CONTAS.ALT", {{"CODIGO", 'C', 3, 0}}, {});

    CRIADBFE();

    EXPECT_EQ(ends, 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("INFORMAÇÃO"));
    EXPECT_TRUE(messages()[0].text.contains("CONTAS.ALT"));
}

TEST_F(RoutinesTest, MissingHistoryIndexWhileTheRegistersAreInUseEndsTheProgram)
{
    CRIADBFE();
    CRIACDX();
    fs::remove(dataFolder() / "HISTORIC.CDX");
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    // With SEMPRE06.DBF held shared elsewhere, the missing history index cannot be rebuilt.
    OtherStation other(dataFolder() / "SEMPRE06.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());

    EXPECT_FALSE(CRIACDX());

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(messages(), std::vector<ShownBox>({{BoxKind::Alert,
                                                  QStringLiteral("Arquivos sendo organizados,Aguarde sistema será finalizado !!! "),
                                                  QStringLiteral("Atenção ")}}));
    // An equal snapshot means nothing in the shared folder was rewritten, the two sound indexes
    // included.
    EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(RoutinesTest, ReorganiseWhileTheBookIsOpenElsewhereEndsTheProgram)
{
    CRIADBFF();
    CRIACDXEMP();
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());
    OtherStation other(companyFolder() / "LIVCAIXA.DBF", table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());

    // INDEXAREMP reports failure; its message matches the shared-folder one except for the
    // trailing "01", and no company file is touched.
    EXPECT_FALSE(INDEXAREMP());

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(messages(), std::vector<ShownBox>({{BoxKind::Alert,
                                                  QStringLiteral("Arquivos sendo organizados,Aguarde sistema será finalizado !!! 01"),
                                                  QStringLiteral("Atenção ")}}));
    EXPECT_EQ(snapshot(companyFolder()), before);
}

} // namespace
} // namespace vz::upkeep::test
