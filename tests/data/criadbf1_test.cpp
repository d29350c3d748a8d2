/*
 * Tests of the start-up structure checks on real files. CRIA_ARQ2 checks the shared tables in the
 * data folder and CRIA_ARQ1 checks a company's book; REORGANIZA and REORGANIZ2 are run where the
 * shared or company index checks ask for a rebuild. Most tests build tables with makeTable, age
 * them, take a snapshot, run a check and compare snapshots, so even a rewrite with identical bytes
 * shows up as a newer time. OtherStation holds files or records open from outside the process to
 * stand for another station. The counter tctdcria is passed by reference and rises by one for each
 * table checked.
 */
#include "data/criadbf1.h"

#include "data_helper.h"
#include "data/indexa.h"
#include "platform/gui/boxscript.h"
#include "platform/io/file_system.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/case_name.h"
#include "support/other_station.h"

#include <filesystem>
#include <optional>

namespace vz::data::test {
namespace {

namespace fs = std::filesystem;
using vz::test::OtherStation;

// The member folders comes from the base fixture and names the data folder DUDUD and company 01's
// folder, as the paths in the notice near the end of the file show.
class CriaDbfTest : public DataFolderTest {
protected:
    // The first start: the three registers and company 01's book, each with
    // its index file (the shared indexes are missing until the rebuild).
    void makeEveryTableWithItsIndex(Progress& progress, int& tctdcria)
    {
        // Order matters: the shared tables are checked and indexed before the company's book.
        // ASSERT in a void helper only returns from it, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
        ASSERT_TRUE(sharedIndexNeedsRebuild(folders));
        ASSERT_TRUE(REORGANIZA(progress, folders));
        ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);
        ASSERT_TRUE(REORGANIZ2(progress, folders));
    }
    // A HISTORIC whose second field bears another name: it must be rebuilt.
    fs::path makeHistoricWithAnotherName()
    {
        // CODIHIS matches, but DESCRIC stands where NOMEHIS is defined and TIPOMOV is absent,
        // which is enough to make the check rebuild. The single row fills only CODIHIS, so DESCRIC
        // is blank.
        const fs::path dbf = dataFolder() / "HISTORIC.DBF";
        makeTable(dbf, {{"CODIHIS", 'C', 3, 0}, {"DESCRIC", 'C', 30, 0}}, {{{"CODIHIS", "001"}}});
        return dbf;
    }
    // HISTORIC and its rebuild copy are as they were in `before`.
    void expectHistoricAndCopyAsBefore(const std::map<std::string, FileState>& before) const
    {
        // FileState holds the bytes and the write time. After ageFiles an untouched file keeps its
        // old time, so both the content and the absence of any write are checked.
        const auto after = snapshot(dataFolder());
        EXPECT_EQ(after.at("HISTORIC.DBF"), before.at("HISTORIC.DBF"));
        EXPECT_EQ(after.at("HISTORIC.ALT"), before.at("HISTORIC.ALT"));
    }
};

TEST_F(CriaDbfTest, EmptyDataFolderGetsTheThreeRegistersWithTheirSeedRows)
{
    // The data folder is still empty from SetUp, so remove succeeds. The working folder, which
    // SetUp set there, moves to the temporary root so that the check must create the folder
    // itself.
    fs::remove(dataFolder());
    fs::current_path(root_.path());
    RecordingProgress progress;
    int tctdcria = 1;

    const CheckResult result = CRIA_ARQ2(progress, folders, tctdcria);

    EXPECT_EQ(result.outcome, CheckOutcome::Done);
    EXPECT_EQ(readStructure(dataFolder() / "SEMPRE06.DBF"), SEMPRE06().fields);
    EXPECT_EQ(readStructure(dataFolder() / "HISTORIC.DBF"), HISTORIC().fields);
    EXPECT_EQ(readStructure(dataFolder() / "CONTAS.DBF"), CONTAS().fields);
    const auto companies = readRows(dataFolder() / "SEMPRE06.DBF");
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(companies[0].at("NUMREMP"), "01");
    EXPECT_EQ(companies[0].at("RASOEMP"), "EMPRESA DEMONSTRACAO");
    EXPECT_EQ(companies[0].at("SENHAEM"), "");
    EXPECT_EQ(companies[0].at("PAGINAS"), "0");
    EXPECT_TRUE(readRows(dataFolder() / "HISTORIC.DBF").empty());
    const auto accounts = readRows(dataFolder() / "CONTAS.DBF");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].at("CODICON"), "001");
    EXPECT_EQ(accounts[0].at("NOMECON"), "CONTAS DIVERSAS");
    // The check leaves no scratch table behind in the working folder set above.
    EXPECT_FALSE(fs::exists(root_.path() / "ARQ_STRU.DBF"));

    // Three tables checked: the counter goes from 1 to 4.
    EXPECT_EQ(tctdcria, 4);
    EXPECT_EQ(progress.titles,
              QStringList({"Verificando Estruturas:SEMPRE06.DBF", "Verificando Estruturas:HISTORIC.DBF",
                           "Verificando Estruturas:CONTAS.DBF"}));
    EXPECT_EQ(progress.totals, std::vector<int>({2, 2, 2}));
    // Positions follow the counter after each table: 2, 3, 4.
    EXPECT_EQ(progress.positions, std::vector<int>({2, 3, 4}));
    EXPECT_EQ(progress.texts.first(), QStringLiteral("Inicio da Verificação"));
    EXPECT_TRUE(progress.texts.contains("Cadastro Empresas"));
    EXPECT_TRUE(progress.texts.contains("Historicos"));
    EXPECT_TRUE(progress.texts.contains("Contas"));
    // SetUp turned exclusive opening off; the check must leave it that way.
    EXPECT_FALSE(table::exclusiveDefault());
}

TEST_F(CriaDbfTest, SecondStartChangesNoFile)
{
    RecordingProgress progress;
    int tctdcria = 1;
    ASSERT_NO_FATAL_FAILURE(makeEveryTableWithItsIndex(progress, tctdcria));
    for (const char* index : {"SEMPRE06.CDX", "HISTORIC.CDX", "CONTAS.CDX", "EMP01/LIVCAIXA.CDX"})
        EXPECT_TRUE(fs::exists(dataFolder() / index)) << index;
    // Any write from here on gives a file a newer time than the snapshot holds.
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_FALSE(sharedIndexNeedsRebuild(folders));
    ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_FALSE(companyIndexNeedsRebuild(folders));

    EXPECT_EQ(snapshot(dataFolder()), before);
}

TEST_F(CriaDbfTest, DamagedIndexFilesDoNotStopTheChecks)
{
    RecordingProgress progress;
    int tctdcria = 1;
    ASSERT_NO_FATAL_FAILURE(makeEveryTableWithItsIndex(progress, tctdcria));
    // Truncating to 100 bytes leaves a file that exists but cannot be read as an index.
    for (const char* index : {"SEMPRE06.CDX", "EMP01/LIVCAIXA.CDX"})
        fs::resize_file(dataFolder() / index, 100);

    EXPECT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    // The index checks that follow see them as missing and rebuild them.
    EXPECT_TRUE(sharedIndexNeedsRebuild(folders));
    EXPECT_TRUE(companyIndexNeedsRebuild(folders));
}

TEST_F(CriaDbfTest, FirstOpeningOfACompanyCreatesItsFolderAndAnEmptyBook)
{
    RecordingProgress progress;
    // A counter already past the three shared tables: one book check takes it from 4 to 5.
    int tctdcria = 4;
    const Folders company07{"DUDUD", "EMP07"};

    EXPECT_EQ(CRIA_ARQ1(progress, company07, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(readStructure(dataFolder() / "EMP07" / "LIVCAIXA.DBF"), LIVCAIXA().fields);
    EXPECT_TRUE(readRows(dataFolder() / "EMP07" / "LIVCAIXA.DBF").empty());
    // Only the table is created here; its index is left to the index rebuild.
    EXPECT_FALSE(fs::exists(dataFolder() / "EMP07" / "LIVCAIXA.CDX"));
    EXPECT_EQ(progress.titles, QStringList({"Verificando Estruturas:LIVCAIXA.DBF"}));
    EXPECT_EQ(tctdcria, 5);
}

TEST_F(CriaDbfTest, TablesAreFoundWhateverTheCaseOfTheirNames)
{
    makeTable(dataFolder() / "contas.dbf", CONTAS().fields, {{{"CODICON", "007"}, {"NOMECON", "BANCO"}}});
    RecordingProgress progress;
    int tctdcria = 1;

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    // The lowercase file counts as CONTAS: no uppercase twin is created beside it.
    EXPECT_FALSE(fs::exists(dataFolder() / "CONTAS.DBF"));
    const auto accounts = readRows(dataFolder() / "contas.dbf");
    // An existing table gets no seed row; the seed row has CODICON 001.
    ASSERT_EQ(accounts.size(), 1u); // kept as it was: no second seed row
    EXPECT_EQ(accounts[0].at("CODICON"), "007");
}

// A HISTORIC table as another version of the program may have left it.
struct RebuildCase {
    const char* name;
    // The structure the test writes, which may differ from HISTORIC().fields.
    table::Structure fields;
    // Rows given as text per field; a "deleted" key marks the row deleted, as makeTable reads it.
    std::vector<Row> rows;
    // Whether the check must rebuild; when false, expected is ignored.
    bool rebuilt;
    std::vector<Row> expected; // the rows afterwards, in the defined fields
};

// GoogleTest finds this overload and prints a case by its name instead of by its bytes.
void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }

class HistoricRebuildTest : public DataFolderTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(HistoricRebuildTest, RebuildsOnlyWhenANameDiffers)
{
    const RebuildCase& c = GetParam();
    const fs::path dbf = dataFolder() / "HISTORIC.DBF";
    makeTable(dbf, c.fields, c.rows);
    // An index file that the rebuild must erase.
    table::use(dbf, "H", table::OpenMode::Exclusive)->ordCreate({}, "histori1", "codihis");
    table::closeAll();
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    RecordingProgress progress;
    int tctdcria = 1;

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done) << c.name;

    // The rebuild copy is gone after a finished rebuild and never made for a table that passes.
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.ALT")) << c.name;
    // Checks every file in the folder for a leftover .tmp file.
    for (const auto& [file, state] : snapshot(dataFolder()))
        EXPECT_NE(fs::path(file).extension(), ".tmp") << c.name << ": " << file; // nothing built is left aside
    // A table that passes must be byte for byte and time for time as before, with its index still
    // in place.
    if (!c.rebuilt) {
        EXPECT_EQ(snapshot(dataFolder()).at("HISTORIC.DBF"), before.at("HISTORIC.DBF")) << c.name;
        EXPECT_TRUE(fs::exists(dataFolder() / "HISTORIC.CDX")) << c.name;
        return;
    }
    EXPECT_EQ(readStructure(dbf), HISTORIC().fields) << c.name;
    EXPECT_EQ(readRows(dbf), c.expected) << c.name;
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.CDX")) << c.name;
    EXPECT_TRUE(progress.texts.contains("Aguarde copiando os registros")) << c.name;
    // Rebuilding HISTORIC does not add a step to the counter: 1 plus three tables is 4.
    EXPECT_EQ(tctdcria, 4) << c.name; // the counter rises once per table, rebuild or not
}

// The defined HISTORIC layout, used for the leftover copy in
// CopyLeftByAnEarlierRebuildIsNeverOverwritten.
const table::Structure historicFields = {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}};

// Cases 1 to 3 rebuild: a renamed field copies nothing into NOMEHIS, deleted records are dropped,
// and reordered fields are matched by name. Cases 4 to 6 pass untouched: an extra trailing field,
// a different width, and NOMEHIS2, which the check does not treat as a name difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoricRebuildTest,
    ::testing::Values(
        RebuildCase{"second field renamed",
                    {{"CODIHIS", 'C', 3, 0}, {"DESCRIC", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}},
                    {{{"CODIHIS", "001"}, {"DESCRIC", "VENDAS"}, {"TIPOMOV", "E"}},
                     {{"CODIHIS", "002"}, {"DESCRIC", "COMPRAS"}, {"TIPOMOV", "S"}}},
                    true,
                    {{{"CODIHIS", "001"}, {"NOMEHIS", ""}, {"TIPOMOV", "E"}},
                     {{"CODIHIS", "002"}, {"NOMEHIS", ""}, {"TIPOMOV", "S"}}}},
        RebuildCase{"deleted records dropped",
                    {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}},
                    {{{"CODIHIS", "001"}, {"NOMEHIS", "VENDAS"}},
                     {{"CODIHIS", "002"}, {"NOMEHIS", "APAGADO"}, {"deleted", "*"}},
                     {{"CODIHIS", "003"}, {"NOMEHIS", "TAXAS"}}},
                    true,
                    {{{"CODIHIS", "001"}, {"NOMEHIS", "VENDAS"}, {"TIPOMOV", ""}},
                     {{"CODIHIS", "003"}, {"NOMEHIS", "TAXAS"}, {"TIPOMOV", ""}}}},
        RebuildCase{"fields in another order",
                    {{"NOMEHIS", 'C', 30, 0}, {"CODIHIS", 'C', 3, 0}, {"TIPOMOV", 'C', 1, 0}},
                    {{{"CODIHIS", "005"}, {"NOMEHIS", "ALUGUEL"}, {"TIPOMOV", "S"}}},
                    true,
                    {{{"CODIHIS", "005"}, {"NOMEHIS", "ALUGUEL"}, {"TIPOMOV", "S"}}}},
        RebuildCase{"an extra last field", 
                    {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}, {"OBSERVA", 'C', 20, 0}},
                    {{{"CODIHIS", "001"}, {"OBSERVA", "X"}}}, false, {}},
        RebuildCase{"another width", {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS", 'C', 50, 0}, {"TIPOMOV", 'C', 1, 0}},
                    {{{"CODIHIS", "001"}}}, false, {}},
        RebuildCase{"a longer name beginning with the defined one",
                    {{"CODIHIS", 'C', 3, 0}, {"NOMEHIS2", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}},
                    {{{"CODIHIS", "001"}}}, false, {}}),
    vz::test::CaseName());

TEST_F(CriaDbfTest, CashBookWithAnotherAmountWidthPassesTheCheck)
{
    table::Structure fields = LIVCAIXA().fields;
    // Only the width of the third defined field changes; the check passes a width difference
    // without touching the folder.
    fields[2].length = 15;
    fs::create_directory(companyFolder());
    makeTable(companyFolder() / "LIVCAIXA.DBF", fields, {{{"DATAMOV", "20160105"}, {"VALORMO", "12.50"}}});
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());
    RecordingProgress progress;
    int tctdcria = 4;

    EXPECT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(snapshot(companyFolder()), before);
}

TEST_F(CriaDbfTest, AccountsWithAnExtraFieldPassTheCheck)
{
    table::Structure fields = CONTAS().fields;
    // An added numeric field after the defined ones does not count as a difference.
    fields.push_back({"SALDO", 'N', 12, 2});
    makeTable(dataFolder() / "CONTAS.DBF", fields, {{{"CODICON", "001"}, {"SALDO", "5.00"}}});
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder()).at("CONTAS.DBF");
    RecordingProgress progress;
    int tctdcria = 1;

    EXPECT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(snapshot(dataFolder()).at("CONTAS.DBF"), before);
}

TEST_F(CriaDbfTest, CashBookMissingItsLastFieldIsRebuiltKeepingItsEntries)
{
    table::Structure fields = LIVCAIXA().fields;
    // Drops the last defined field, so the check must rebuild. Values in the fields that remain,
    // including the 10-character amount, must survive the copy.
    fields.pop_back();
    fs::create_directory(companyFolder());
    makeTable(companyFolder() / "LIVCAIXA.DBF", fields,
              {{{"DATAMOV", "20160105"}, {"TIPOMOV", "E"}, {"VALORMO", "1234567.89"}, {"HISTOR1", "VENDA"}}});
    RecordingProgress progress;
    int tctdcria = 4;

    ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(readStructure(companyFolder() / "LIVCAIXA.DBF"), LIVCAIXA().fields);
    const auto rows = readRows(companyFolder() / "LIVCAIXA.DBF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DATAMOV"), "20160105");
    EXPECT_EQ(rows[0].at("VALORMO"), "1234567.89");
    EXPECT_EQ(rows[0].at("HISTOR1"), "VENDA");
    // The field the old file lacked comes back blank.
    EXPECT_EQ(rows[0].at("HISTOR2"), "");
}

TEST_F(CriaDbfTest, RebuildWhileAnotherProcessHasTheTableOpenChangesNothing)
{
    const fs::path dbf = makeHistoricWithAnotherName();
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    // A shared open elsewhere keeps the rebuild from taking the file.
    OtherStation other(dbf, table::OpenMode::Shared);
    ASSERT_TRUE(other.granted());
    RecordingProgress progress;
    int tctdcria = 1;

    const CheckResult result = CRIA_ARQ2(progress, folders, tctdcria);

    // The check stops and names HISTORIC instead of going on. It leaves no copy and no scratch
    // table, so nothing is half done for the next start.
    EXPECT_EQ(result.outcome, CheckOutcome::TableInUse);
    EXPECT_EQ(result.table, &HISTORIC());
    const auto after = snapshot(dataFolder());
    EXPECT_EQ(after.at("HISTORIC.DBF"), before.at("HISTORIC.DBF"));
    EXPECT_FALSE(after.count("HISTORIC.ALT"));
    EXPECT_FALSE(after.count("ARQ_STRU.DBF"));
}

TEST_F(CriaDbfTest, TableHeldExclusivelyElsewhereIsNotChecked)
{
    const fs::path dbf = makeHistoricWithAnotherName();
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder()).at("HISTORIC.DBF");
    // An exclusive hold elsewhere makes the table unreadable here, so its check is skipped.
    OtherStation other(dbf, table::OpenMode::Exclusive);
    ASSERT_TRUE(other.granted());
    RecordingProgress progress;
    int tctdcria = 1;

    EXPECT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(snapshot(dataFolder()).at("HISTORIC.DBF"), before);
    // The checks after HISTORIC still run: CONTAS is created.
    EXPECT_TRUE(fs::exists(dataFolder() / "CONTAS.DBF")); // the start-up goes on
}

TEST_F(CriaDbfTest, CopyLeftByAnEarlierRebuildIsNeverOverwritten)
{
    makeHistoricWithAnotherName();
    // A copy from an earlier rebuild, holding a record the current table lacks. Overwriting it
    // would lose that record.
    makeTable(dataFolder() / "HISTORIC.ALT", historicFields, {{{"CODIHIS", "009"}, {"NOMEHIS", "ANTIGO"}}});
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    RecordingProgress progress;
    int tctdcria = 1;

    const CheckResult result = CRIA_ARQ2(progress, folders, tctdcria);

    // The check refuses to proceed and names the table, leaving both files as they were.
    EXPECT_EQ(result.outcome, CheckOutcome::CopyInTheWay);
    EXPECT_EQ(result.table, &HISTORIC());
    expectHistoricAndCopyAsBefore(before);
}

TEST_F(CriaDbfTest, RebuildInterruptedAfterTheRenameIsFinishedAtTheNextStart)
{
    // Only the copy exists, in the old layout, as a rebuild stopped after renaming the table aside
    // would leave it.
    makeTable(dataFolder() / "HISTORIC.ALT", {{"CODIHIS", 'C', 3, 0}, {"DESCRIC", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}},
              {{{"CODIHIS", "004"}, {"DESCRIC", "X"}, {"TIPOMOV", "S"}}});
    RecordingProgress progress;
    int tctdcria = 1;

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.ALT"));
    // The table is recreated and refilled from the copy: DESCRIC has no field in the new layout,
    // so NOMEHIS is blank.
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF"),
              std::vector<Row>({{{"CODIHIS", "004"}, {"NOMEHIS", ""}, {"TIPOMOV", "S"}}}));
}

// A disk that refuses to rename anything over HISTORIC.DBF.
struct HistoricCannotTakeItsName final : io::FileSystem {
    // Every call except rename goes straight to the real file system.
    io::FileSystem& real = io::realFileSystem();
    // Set once a rename onto HISTORIC.DBF has been refused, so the test can tell the refusal was
    // reached.
    bool refused = false;
    int open(const char* path, int flags, mode_t mode) override { return real.open(path, flags, mode); }
    ssize_t pread(int fd, void* data, std::size_t length, off_t offset) override
    {
        return real.pread(fd, data, length, offset);
    }
    ssize_t pwrite(int fd, const void* data, std::size_t length, off_t offset) override
    {
        return real.pwrite(fd, data, length, offset);
    }
    int ftruncate(int fd, off_t size) override { return real.ftruncate(fd, size); }
    int fdatasync(int fd) override { return real.fdatasync(fd); }
    // Only the target's file name is compared, so renames in any folder onto HISTORIC.DBF fail
    // with EIO and all others go through.
    int rename(const char* from, const char* to) override
    {
        if (fs::path(to).filename() != "HISTORIC.DBF")
            return real.rename(from, to);
        refused = true;
        errno = EIO;
        return -1;
    }
    int unlink(const char* path) override { return real.unlink(path); }
};

// The finished table cannot take its name (a failing disk): the caller gets
// the table's error, nothing half-made is left in the folder, and the copy
// keeps every record for the next start, which finishes the rebuild.
TEST_F(CriaDbfTest, RebuildWhoseTableCannotTakeItsNameKeepsTheCopyForTheNextStart)
{
    makeHistoricWithAnotherName();
    RecordingProgress progress;
    int tctdcria = 1;
    // The check is expected to throw; the error is kept so it can be inspected after the file
    // system is restored.
    std::optional<table::TableError> error;
    {
        HistoricCannotTakeItsName disk;
        // The fake disk is active only inside this block; leaving it restores the real one before
        // the second run.
        const io::ScopedFileSystem scope(disk);
        try {
            CRIA_ARQ2(progress, folders, tctdcria);
        } catch (const table::TableError& e) {
            error = e;
        }
        EXPECT_TRUE(disk.refused);
    }
    // Closes whatever the interrupted check left open before the folder is read.
    table::closeAll();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file().filename(), "HISTORIC.DBF");
    // The old table had already been renamed to the copy, and the new one could not take the name,
    // so no HISTORIC.DBF exists.
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.DBF"));
    for (const auto& [file, state] : snapshot(dataFolder()))
        EXPECT_NE(fs::path(file).extension(), ".tmp") << file;
    // The copy keeps the old layout and the one record for the next start.
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.ALT"),
              std::vector<Row>({{{"CODIHIS", "001"}, {"DESCRIC", ""}}}));

    // A start on the real disk finishes the rebuild from the copy and removes it.
    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.ALT"));
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF"),
              std::vector<Row>({{{"CODIHIS", "001"}, {"NOMEHIS", ""}, {"TIPOMOV", ""}}}));
}

TEST_F(CriaDbfTest, TableCreatedAnewBesideItsOldIndexShowsNoPhantomRecords)
{
    RecordingProgress progress;
    int tctdcria = 1;
    ASSERT_NO_FATAL_FAILURE(makeEveryTableWithItsIndex(progress, tctdcria));
    const fs::path book = companyFolder() / "LIVCAIXA.DBF";
    const fs::path historic = dataFolder() / "HISTORIC.DBF";
    // Three book entries and two HISTORIC rows, indexed by the two rebuilds below, so the index
    // files hold keys for records about to disappear.
    makeTable(book, LIVCAIXA().fields,
              {{{"DATAMOV", "20160105"}, {"VALORMO", "1.00"}}, {{"DATAMOV", "20160106"}, {"VALORMO", "2.00"}},
               {{"DATAMOV", "20160107"}, {"VALORMO", "3.00"}}});
    makeTable(historic, HISTORIC().fields, {{{"CODIHIS", "001"}}, {{"CODIHIS", "002"}}});
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));
    // The tables go, their index files stay.
    fs::remove(book);
    fs::remove(historic);

    // The checks recreate both tables empty beside the old index files.
    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    // Both index checks must treat the old index files as stale, or the rebuilds below would not
    // run.
    ASSERT_TRUE(sharedIndexNeedsRebuild(folders));
    ASSERT_TRUE(REORGANIZA(progress, folders));
    ASSERT_TRUE(companyIndexNeedsRebuild(folders));
    ASSERT_TRUE(REORGANIZ2(progress, folders));

    // Every order of both tables must be empty: a key surviving from the old index would show a
    // record the new table lacks.
    for (int order = 1; order <= 4; ++order)
        EXPECT_TRUE(columnInOrder(book, order, "VALORMO").empty()) << order;
    for (int order = 1; order <= 2; ++order)
        EXPECT_TRUE(columnInOrder(historic, order, "CODIHIS").empty()) << order;
}

// A writer stopped between its records and its header leaves the header's
// count short: the company opening's check sets it right while no other
// station has the book open (one that has may be appending now).
TEST_F(CriaDbfTest, CheckSetsAShortHeaderCountRightWhileTheBookIsFree)
{
    const fs::path book = companyFolder() / "LIVCAIXA.DBF";
    // The same setup runs twice, once free and once held. SCOPED_TRACE labels any failure with the
    // round.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by another station" : "free");
        fs::create_directories(companyFolder());
        makeTable(book, LIVCAIXA().fields,
                  {{{"DATAMOV", "20160105"}}, {{"DATAMOV", "20160106"}}, {{"DATAMOV", "20160107"}}});
        // Three records on file, but the header claims one.
        setHeaderCount(book, 1);
        // Destroyed at the end of each round, so the hold does not carry into the next one.
        std::optional<OtherStation> other;
        if (held) {
            other.emplace(book, table::OpenMode::Shared);
            ASSERT_TRUE(other->granted());
        }
        RecordingProgress progress;
        int tctdcria = 4;

        ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);

        // Free, the count is set to the three records on file; held, it stays at 1.
        EXPECT_EQ(headerCount(book), held ? 1u : 3u);
        // All three records read back in both rounds.
        EXPECT_EQ(readRows(book).size(), 3u);
    }
}

// A book file holding none of the book's fields (a foreign table under its
// name, or one whose field list is damaged): a rebuild would keep nothing but
// blank entries, so it is reported as damaged, naming it, and left as it is.
TEST_F(CriaDbfTest, BookHoldingNoneOfItsFieldsIsReportedDamagedAndLeftAsItIs)
{
    fs::create_directories(companyFolder());
    const fs::path book = companyFolder() / "LIVCAIXA.DBF";
    // NOME is foreign to the book, and the two rows fill it with names.
    makeTable(book, {{"NOME", 'C', 20, 0}, {"DATAMOV", 'C', 8, 0}},
              {{{"NOME", "FULANO"}, {"DATAMOV", "ONTEM"}}, {{"NOME", "BELTRANO"}}});
    ageFiles(companyFolder());
    const auto before = snapshot(companyFolder());
    RecordingProgress progress;
    int tctdcria = 4;

    // The check must throw rather than return; reaching ADD_FAILURE means it returned.
    try {
        CRIA_ARQ1(progress, folders, tctdcria);
        ADD_FAILURE() << "checked without an error";
    } catch (const table::TableError& error) {
        EXPECT_EQ(error.kind(), table::TableError::Kind::Corrupt);
        EXPECT_EQ(error.file(), book);
    }

    EXPECT_EQ(snapshot(companyFolder()), before);
    // Exclusive opening is back off even though the check left by an exception.
    EXPECT_FALSE(table::exclusiveDefault());
}

// A rebuild copy cut short (its header held more records than the file): the
// rebuilt book holds what was found, the copy is kept under a name that says
// it is damaged instead of being erased, and the operator is told.
TEST_F(CriaDbfTest, RebuildOfABookCutShortKeepsItsCopyAndTellsTheOperator)
{
    table::Structure fields = LIVCAIXA().fields;
    fields.pop_back();
    fs::create_directories(companyFolder());
    const fs::path book = companyFolder() / "LIVCAIXA.DBF";
    std::vector<Row> rows;
    // 300 entries numbered in HISTOR1, in a layout missing its last field so that the check
    // rebuilds.
    for (int n = 1; n <= 300; ++n)
        rows.push_back({{"DATAMOV", "20160105"}, {"HISTOR1", "ENTRADA " + std::to_string(n)}});
    makeTable(book, fields, rows);
    // The file now ends after record 100 while the header still says 300.
    cutShort(book, 100);
    // The damaged bytes as they stand before the check, to compare with the saved copy.
    const std::string damaged = snapshot(companyFolder()).at("LIVCAIXA.DBF").bytes;
    // Records message boxes shown while it lives; none are expected.
    gui::BoxScript boxes;
    RecordingProgress progress;
    int tctdcria = 4;

    ASSERT_EQ(CRIA_ARQ1(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    const auto kept = readRows(book);
    // The rebuilt book holds the 100 records found, the last numbered 100.
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.back().at("HISTOR1"), "ENTRADA 100");
    EXPECT_FALSE(fs::exists(companyFolder() / "LIVCAIXA.ALT"));
    const auto files = snapshot(companyFolder());
    // The copy is renamed rather than erased, and its bytes are the damaged file's unchanged.
    ASSERT_TRUE(files.count("LIVCAIXA.DANIFICADO"));
    EXPECT_EQ(files.at("LIVCAIXA.DANIFICADO").bytes, damaged);
    // One alert through the progress object names both files with backslash paths and gives both
    // counts, 300 and 100.
    EXPECT_EQ(progress.notices,
              std::vector<Notice>({{Notice::Kind::Alert,
                                    "O arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF estava danificado: seu cabeçalho "
                                    "indicava 300 registros, mas só foram encontrados 100. O arquivo danificado "
                                    "foi guardado como \\DUDUD\\EMP01\\LIVCAIXA.DANIFICADO.",
                                    "Atenção"}}));
    EXPECT_TRUE(boxes.shown().empty()); // the caller's progress box shows it
}

// An empty HISTORIC beside its rebuild copy: what an earlier version left when
// another station held the new table while it was to be refilled.
class InterruptedRefillTest : public CriaDbfTest {
protected:
    void SetUp() override
    {
        // Runs the base setup first, so the data folder exists before the two tables are made in
        // it.
        CriaDbfTest::SetUp();
        // The empty table in the new layout, as a stopped refill leaves it.
        makeTable(dataFolder() / "HISTORIC.DBF", HISTORIC().fields, {});
        // The copy in the old layout: three records, the second deleted.
        makeTable(dataFolder() / "HISTORIC.ALT", {{"CODIHIS", 'C', 3, 0}, {"DESCRIC", 'C', 30, 0}, {"TIPOMOV", 'C', 1, 0}},
                  {{{"CODIHIS", "004"}, {"DESCRIC", "X"}, {"TIPOMOV", "S"}},
                   {{"CODIHIS", "005"}, {"TIPOMOV", "E"}, {"deleted", "*"}},
                   {{"CODIHIS", "006"}, {"TIPOMOV", "E"}}});
    }
    // What a finished refill holds: 004 and 006, the deleted 005 dropped, DESCRIC not carried into
    // NOMEHIS.
    const std::vector<Row> refilled{{{"CODIHIS", "004"}, {"NOMEHIS", ""}, {"TIPOMOV", "S"}},
                                    {{"CODIHIS", "006"}, {"NOMEHIS", ""}, {"TIPOMOV", "E"}}};
};

TEST_F(InterruptedRefillTest, NextStartFinishesTheRefill)
{
    RecordingProgress progress;
    int tctdcria = 1;

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF"), refilled);
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.ALT"));
    // The refill leaves HISTORIC's index to be rebuilt.
    EXPECT_TRUE(sharedIndexNeedsRebuild(folders));
}

TEST_F(InterruptedRefillTest, StationHoldingTheEmptyTableDelaysTheRefillAndLosesNothing)
{
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    RecordingProgress progress;
    int tctdcria = 1;
    {
        OtherStation other(dataFolder() / "HISTORIC.DBF", table::OpenMode::Shared);
        ASSERT_TRUE(other.granted());

        const CheckResult result = CRIA_ARQ2(progress, folders, tctdcria);

        // While another station holds the empty table, the refill is put off and the check names
        // HISTORIC.
        EXPECT_EQ(result.outcome, CheckOutcome::TableInUse);
        EXPECT_EQ(result.table, &HISTORIC());
        // Neither the table nor its copy is touched while the table is held.
        expectHistoricAndCopyAsBefore(before);
    }

    // Once the station's scope has ended, the next start finishes the refill.
    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
    EXPECT_EQ(readRows(dataFolder() / "HISTORIC.DBF"), refilled);
    EXPECT_FALSE(fs::exists(dataFolder() / "HISTORIC.ALT"));
}

TEST_F(InterruptedRefillTest, TableWithRecordsBesideItsCopyIsLeftAsItIs)
{
    // A record already in the table: the check does not refill it from the copy.
    makeTable(dataFolder() / "HISTORIC.DBF", HISTORIC().fields, {{{"CODIHIS", "004"}, {"TIPOMOV", "S"}}});
    ageFiles(dataFolder());
    const auto before = snapshot(dataFolder());
    RecordingProgress progress;
    int tctdcria = 1;

    ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);

    // Both files stay as they were, so the copy's records are not lost.
    expectHistoricAndCopyAsBefore(before);
}

} // namespace
} // namespace vz::data::test
