/*
 * Drives backupAllCompanies, backupCurrentCompany, restoreAll and restoreCurrent against a data
 * folder that the fixture builds from shared registers. It then checks the archive members, the
 * table and index bytes left behind, and the exact boxes that gui::BoxScript recorded. SetUp
 * registers two more companies, gives each company a cash book with entries and a rebuilt index,
 * and leaves every table closed, so each test starts with nothing held by this process. Tests
 * where a backup or restore is refused compare the whole data folder, byte for byte, before and
 * after. Disk faults come from an io::FailingFileSystem installed for a scope or from a SmallDisk
 * mounted over a company folder, and other stations are played by test::OtherStation.
 */
#include "backup/archive_leftovers.h"
#include "backup/copiares.h"
#include "backup/copiaseg.h"
#include "data/criadbf1.h"
#include "data/indexa.h"
#include "platform/gui/boxscript.h"
#include "platform/io/failing_file_system.h"
#include "platform/io/file_handle.h"
#include "platform/table/engine.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/staged_members.h"
#include "support/other_station.h"
#include "support/raw_archive.h"
#include "support/shared_registers.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace vz::backup {
namespace {

namespace fs = std::filesystem;
using gui::BoxKind;
using gui::ShownBox;
using registers::test::SharedRegisters;

// Expected as the first box of backupAllCompanies and of restoreAll with an existing archive. The
// one-company calls, and restoreAll with no archive, show no such alert.
const QString kWarning = QStringLiteral("Atenção \r\nVerifique se Existe Alguma Estação em Uso Com o Modulo Dudud \r\n, "
                                        "Será Necessario Encerrar a Aplicação.\r\nEste Processo pode Demorar Alguns Minutos.");

// Read in binary mode, so the \r\n inside tables and archives compares exactly.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Bytes of every file below a folder, by path relative to it.
std::map<std::string, std::string> contents(const fs::path& folder)
{
    // Keyed by the path relative to folder, so two snapshots are equal only when the same files
    // hold the same bytes, indexes included, whatever order the iterator visits them in.
    std::map<std::string, std::string> files;
    // The iterator throws if the folder does not exist; every caller passes a folder the fixture
    // created.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

// The scratch files below a folder.
std::vector<fs::path> scratchFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (io::scratchOf(entry.path().filename().string()))
            found.push_back(entry.path());
    return found;
}

// Counts the records the work area reaches from goTop through skip until eof, so it reports what a
// reader of the table sees rather than anything taken from the file size. The alias is closed
// before returning, so no area stays open.
std::uint32_t visibleRecords(const fs::path& table)
{
    // Opened shared under its own alias, so it cannot clash with the cai alias of appendEntries.
    table::WorkArea* area = table::use(table, "COUNTING", table::OpenMode::Shared);
    std::uint32_t count = 0;
    for (area->goTop(); !area->eof(); area->skip())
        ++count;
    table::closeArea("COUNTING");
    return count;
}

// Members are initialised in declaration order: registers comes first, because data and backups
// are paths taken from it.
class CopiaTest : public ::testing::Test {
protected:
    SharedRegisters registers;
    fs::path data = registers.dataFolder();
    fs::path backups = registers.root() / "copias";
    // Records every box the code under test shows; the tests compare this recorded list.
    gui::BoxScript boxes;

    void SetUp() override
    {
        // Archives go to a copias folder beside the data folder, created here so that only the
        // test for a missing destination meets one.
        fs::create_directories(backups);
        // Two more companies join the register. The one added with the last argument true is the
        // one the all-companies archive leaves out: the first test expects no EMP03 member.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "02"}, {"RASOEMP", "SEGUNDA"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "03"}, {"RASOEMP", "APAGADA"}}, true);
        // EMP01 starts with three entries and the other books with one; the restore tests expect
        // exactly these counts back.
        makeBook("EMP01", 3);
        makeBook("EMP02", 1);
        makeBook("EMP03", 1);
        // An empty second table beside EMP01's book, so every EMP01 archive holds two members.
        table::create(data / "EMP01" / "bkpcaixa.dbf", data::LIVCAIXA().fields);
        // Drops any box shown while the fixture was built, so each test sees only its own boxes.
        boxes.clearShown();
    }

    static data::Folders company(const std::string& folder) { return {"DUDUD", folder}; }

    // A company's cash book with `entries` entries and its index.
    void makeBook(const std::string& folder, int entries)
    {
        // Creates the folder, the empty book and its entries, then REORGANIZ2 builds the index.
        // Those index files are what the damaged-archive test expects to survive a refused
        // restore.
        fs::create_directories(data / folder);
        const fs::path book = data::tableFile(data::LIVCAIXA(), company(folder), ".DBF");
        table::create(book, data::LIVCAIXA().fields);
        appendEntries(folder, entries);
        registers::test::SilentProgress progress;
        ASSERT_TRUE(data::REORGANIZ2(progress, company(folder)));
        // Returns the table engine to shared mode and closes every area, so each test begins with
        // no table held by this process.
        table::setExclusive(false);
        table::closeAll();
    }

    static void appendEntries(const std::string& folder, int entries)
    {
        // Appends entries typed E with numbered histories through a shared open, committing each
        // record. Tests call this after a backup, so the live tables differ from the archive and
        // any overwrite would show.
        table::WorkArea* area = table::use(data::tableFile(data::LIVCAIXA(), company(folder), ".DBF"), "cai",
                                           table::OpenMode::Shared);
        for (int i = 0; i < entries; ++i) {
            ASSERT_TRUE(area->append());
            area->put("TIPOMOV", table::Value("E"));
            area->put("HISTOR1", table::Value("LANCAMENTO " + std::to_string(i)));
            area->commit();
        }
        // Closes the cai area, so the next backup or restore finds the book free.
        table::closeAll();
    }

    fs::path book(const std::string& folder) const { return data::tableFile(data::LIVCAIXA(), company(folder), ".DBF"); }
};

TEST_F(CopiaTest, AllCompaniesStoresTheDataFolderThenEachLiveCompanyInRegisterOrder)
{
    // The two trailing spaces in the destination are trimmed: the archive lands at
    // copias/Dudud.zip, and the final box names it without them.
    ASSERT_TRUE(backupAllCompanies(QString::fromStdString(backups.string()) + "  ", SharedRegisters::folders()));

    // Shared tables at the root come first, then each live company's tables. Index files are not
    // members, and EMP03 is absent.
    EXPECT_EQ(zip::memberNames(backups / "Dudud.zip"),
              (QStringList{"CONTAS.DBF", "HISTORIC.DBF", "SEMPRE06.DBF", "EMP01/bkpcaixa.dbf", "EMP01/LIVCAIXA.DBF",
                           "EMP02/LIVCAIXA.DBF"}));
    const QString archive = QString::fromStdString((backups / "Dudud.zip").string());
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Alert, kWarning, "Informação"},
                                     {BoxKind::Meter, "", "Espere Zipando Arquivos..."},
                                     {BoxKind::Info, "Processo Concluido com êxito\r\nArquivo Guardado " + archive,
                                      "Quarmivente Informatica "}}));
}

TEST_F(CopiaTest, OneCompanyStoresItsFolderAndASecondBackupReplacesItsMembers)
{
    // The second backup runs after two more entries. The archive still holds exactly two members,
    // and the book, second in the list, matches the five-entry book now on disk.
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP01")));
    appendEntries("EMP01", 2);
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP01")));

    EXPECT_EQ(zip::memberNames(backups / "EMP01.zip"), (QStringList{"EMP01/bkpcaixa.dbf", "EMP01/LIVCAIXA.DBF"}));
    const std::vector<test::RawMember> stored = test::readRawArchive(backups / "EMP01.zip");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].content, readFile(book("EMP01")));
}

TEST_F(CopiaTest, AFolderWithoutTablesCannotBeStored)
{
    fs::create_directories(data / "EMP07");
    // A folder with no tables gives a Stop box and no zip file at all.
    EXPECT_FALSE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP07")));
    EXPECT_EQ(boxes.shown().back(),
              (ShownBox{BoxKind::Stop, "Não Pode Zipa o Arquivo\r\nNenhuma tabela a guardar.", "Stop"}));
    EXPECT_FALSE(fs::exists(backups / "EMP07.zip"));
}

// The line under "Não Pode Zipa o Arquivo" says why and where: a folder that
// does not exist, or one that refuses writing (a full disk, a read-only
// folder, no permission).
TEST_F(CopiaTest, AnArchiveThatCannotBeWrittenSaysWhyAndWhere)
{
    const QString missing = QString::fromStdString((backups / "nao-existe").string());
    // A missing destination folder is named in the refusal.
    EXPECT_FALSE(backupCurrentCompany(missing, company("EMP01")));
    EXPECT_EQ(boxes.shown().back(),
              (ShownBox{BoxKind::Stop, "Não Pode Zipa o Arquivo\r\nA pasta " + missing + " não existe.", "Stop"}));

    const QString folder = QString::fromStdString(backups.string());
    const struct {
        const char* name;
        int error;
        const char* reason;
    } faults[] = {{"disk full", ENOSPC, "não há espaço livre no disco"},
                  {"read-only", EROFS, "o disco é somente leitura"},
                  {"no permission", EACCES, "sem permissão de gravação"},
                  {"other", EIO, "falha do disco"}};
    // Each errno maps to its own wording in the message. EIO, labelled other here, gets the
    // general disk-failure wording.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // The archive is written whole beside its place, then renamed there.
        io::FailingFileSystem disk;
        // Installs disk as the file system for this iteration. It is declared after disk, so it is
        // removed before disk is destroyed.
        const io::ScopedFileSystem scope(disk);
        // Only rename calls are armed, so the archive is written whole and fails only when it is
        // moved into place. disk.failed() below confirms the fault was actually reached.
        disk.arm(static_cast<io::FileCalls>(io::FileCall::Rename), 0, {fault.error, false});
        boxes.clearShown();

        EXPECT_FALSE(backupCurrentCompany(folder, company("EMP01")));
        EXPECT_TRUE(disk.failed());
        const QString reason = QString::fromUtf8(fault.reason);
        EXPECT_EQ(boxes.shown().back(), (ShownBox{BoxKind::Stop,
                                                  "Não Pode Zipa o Arquivo\r\nA pasta " + folder
                                                      + " não pôde ser gravada: " + reason + ".",
                                                  "Stop"}));
        // With the rename refused, nothing is left at the archive's final path.
        EXPECT_FALSE(fs::exists(backups / "EMP01.zip"));
    }
}

TEST_F(CopiaTest, AllCompaniesRefusesWhileTheRegisterIsOpenElsewhere)
{
    // Even a shared open of the register by another station makes the all-companies backup refuse
    // after its warning, without writing an archive.
    test::OtherStation station(SharedRegisters::tablePath(data::SEMPRE06()), table::OpenMode::Shared);
    ASSERT_TRUE(station.granted());

    EXPECT_FALSE(backupAllCompanies(QString::fromStdString(backups.string()), SharedRegisters::folders()));

    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Alert, kWarning, "Informação"},
                                                    {BoxKind::Stop, "Arquivo Não Disponível no Momento", "Tente Novamente"}}));
    EXPECT_FALSE(fs::exists(backups / "Dudud.zip"));
}

// A table another station holds exclusively (a pack, a rebuild, a period
// close) is not copied: the backup stops with "Arquivo Não Disponível no
// Momento" and the earlier archive stays as it was, byte for byte.
TEST_F(CopiaTest, ABackupStopsWhileAnotherStationHoldsATableExclusively)
{
    const QString folder = QString::fromStdString(backups.string());
    const struct {
        const char* name;
        fs::path held;
        bool all;
    } cases[] = {{"all companies, a book held", book("EMP02"), true},
                 {"all companies, a register held", SharedRegisters::tablePath(data::HISTORIC()), true},
                 {"one company, its book held", book("EMP01"), false}};
    for (const auto& held : cases) {
        SCOPED_TRACE(held.name);
        // Runs whichever backup the case names, so the same lambda makes the earlier archive and
        // then attempts the refused one.
        const auto backup = [&] {
            return held.all ? backupAllCompanies(folder, SharedRegisters::folders())
                            : backupCurrentCompany(folder, company("EMP01"));
        };
        // The first backup, with nothing held, creates the archive whose bytes must survive.
        ASSERT_TRUE(backup());
        const fs::path archive = backups / (held.all ? "Dudud.zip" : "EMP01.zip");
        const std::string earlier = readFile(archive);
        // Both books gain an entry, so a new archive would differ from the earlier one; unchanged
        // bytes then prove nothing was rewritten.
        appendEntries("EMP01", 1);
        appendEntries("EMP02", 1);
        // The station holds the chosen table exclusively for the rest of this iteration.
        test::OtherStation station(held.held, table::OpenMode::Exclusive);
        ASSERT_TRUE(station.granted());
        boxes.clearShown();

        EXPECT_FALSE(backup());

        EXPECT_EQ(boxes.shown().back(), (ShownBox{BoxKind::Stop, "Arquivo Não Disponível no Momento", "Tente Novamente"}));
        EXPECT_EQ(boxes.shown().size(), held.all ? 2u : 1u); // after the warning of the all-companies backup
        EXPECT_TRUE(readFile(archive) == earlier) << "the earlier archive changed";
    }
}

TEST_F(CopiaTest, RestoreAllBringsTheTablesBackAndRebuildsTheirIndexes)
{
    ASSERT_TRUE(backupAllCompanies(QString::fromStdString(backups.string()), SharedRegisters::folders()));
    // After the backup, the register and both books gain records, so a successful restore must
    // bring each count back down.
    SharedRegisters::add(data::CONTAS(), {{"CODICON", "002"}, {"NOMECON", "DEPOIS DA COPIA"}});
    appendEntries("EMP01", 5);
    appendEntries("EMP02", 5);
    boxes.clearShown();

    const QString archive = QString::fromStdString((backups / "Dudud.zip").string());
    // The spaces around the archive path are trimmed; the last box names the archive without them.
    restoreAll(" " + archive + " ");

    // CONTAS loses the record added after the backup, EMP01 returns to three entries and EMP02 to
    // one, as SetUp made them.
    EXPECT_EQ(visibleRecords(SharedRegisters::tablePath(data::CONTAS())), 1u);
    EXPECT_EQ(visibleRecords(book("EMP01")), 3u);
    EXPECT_EQ(visibleRecords(book("EMP02")), 1u);
    // Indexes built from the restored tables, not left naming the later records.
    EXPECT_FALSE(data::sharedIndexNeedsRebuild(SharedRegisters::folders()));
    EXPECT_FALSE(data::companyIndexNeedsRebuild(company("EMP01")));
    EXPECT_FALSE(data::companyIndexNeedsRebuild(company("EMP02")));
    // The warning, an unpacking meter, an index-rebuild meter and three closing boxes, in this
    // order.
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Alert, kWarning, "Informação"},
                                     {BoxKind::Meter, "", "Espere a Descompactação dos Dados..."},
                                     {BoxKind::Meter, "Preparando...", "Reorganizar Indices"},
                                     {BoxKind::Info, "Restauração Completada Com Exito\r\n\r\n", "Quarmivente Informatica"},
                                     {BoxKind::Info, "Processo Finalizado .", "Informação"},
                                     {BoxKind::Info, "Restauração Realizada com sucesso de," + archive + ".", "Informação"}}));
}

TEST_F(CopiaTest, RestoreCurrentPutsTheCompanyBackWithoutFurtherMessages)
{
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP02")));
    appendEntries("EMP02", 4);
    // Captured so the test can show that restoring one company leaves the register file untouched.
    const auto registersBefore = readFile(SharedRegisters::tablePath(data::SEMPRE06()));
    boxes.clearShown();

    restoreCurrent(QString::fromStdString((backups / "EMP02.zip").string()));

    // EMP02 returns to the single entry it had when it was backed up, and its index is current
    // again.
    EXPECT_EQ(visibleRecords(book("EMP02")), 1u);
    EXPECT_FALSE(data::companyIndexNeedsRebuild(company("EMP02")));
    EXPECT_EQ(readFile(SharedRegisters::tablePath(data::SEMPRE06())), registersBefore);
    EXPECT_EQ(boxes.shown().back(),
              (ShownBox{BoxKind::Info, "Restauração Completada Com Exito\r\n\r\n", "Quarmivente Informatica"}));
}

TEST_F(CopiaTest, AMissingArchiveIsReportedByEachRestore)
{
    // Three spaces trim to an empty path, which shows as nothing before the final full stop.
    // Neither restore shows the warning when no archive exists.
    restoreAll("   ");
    restoreCurrent("/nao/existe.zip");
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Info, "Não existe arquivo a ser restaurado em .", "Informação"},
                                     {BoxKind::Info, "Não existe Arquivo a ser restaurado em /nao/existe.zip.",
                                      "Informação"}}));
}

TEST_F(CopiaTest, AHostileArchiveWritesNothingAtAll)
{
    const fs::path archive = backups / "hostil.zip";
    // Three members climb out of or bypass the data folder, using either separator or an absolute
    // path. The fourth is a sound table, refused only because it shares the archive with them.
    test::writeRawArchive(archive, {{"..\\fora.dbf", "fora"},
                                    {"EMP01/../../fora2.dbf", "fora"},
                                    {(registers.root() / "absoluto.dbf").string(), "fora"},
                                    {"EMP05\\bkpcaixa.dbf", readFile(data / "EMP01" / "bkpcaixa.dbf")}});
    const auto before = contents(data);

    restoreCurrent(QString::fromStdString(archive.string()));

    EXPECT_FALSE(fs::exists(registers.root() / "fora.dbf"));
    EXPECT_FALSE(fs::exists(registers.root() / "fora2.dbf"));
    EXPECT_FALSE(fs::exists(registers.root() / "absoluto.dbf"));
    EXPECT_EQ(contents(data), before); // the sound table beside them waits too
    EXPECT_FALSE(fs::exists(data / "EMP05"));
    // restoreCurrent shows its meter and then a single Stop that names the bad members but not the
    // sound one.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::Meter);
    EXPECT_EQ(boxes.shown()[1].kind, BoxKind::Stop);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Não Foi Possivel Descompactar os Dados\r\n"));
    EXPECT_TRUE(boxes.shown()[1].text.contains("..\\fora.dbf"));
    EXPECT_TRUE(boxes.shown()[1].text.contains("EMP01/../../fora2.dbf"));
    EXPECT_FALSE(boxes.shown()[1].text.contains("bkpcaixa"));
}

// A member whose content is not a table, one that fails its checksum and a
// table cut short of the records its header counts: nothing is replaced, no
// index erased, and one message names the three.
TEST_F(CopiaTest, DamagedMembersRefuseTheWholeRestoreAndAreNamed)
{
    const std::string book2 = readFile(book("EMP02"));
    std::string cutShort = readFile(book("EMP01"));
    // Sixty bytes short of what its header counts, so the book reads as cut short.
    cutShort.resize(cutShort.size() - 60);
    const std::string payload = readFile(data / "CONTAS.DBF");
    const fs::path archive = backups / "Dudud.zip";
    // CONTAS.DBF carries the flags a level-zero member carries in the bszip tests, so its bytes
    // sit verbatim in the archive and the find below locates them. SEMPRE06.DBF is filler bytes
    // that form no table.
    test::writeRawArchive(archive, {{"CONTAS.DBF", payload, false, true},
                                    {"HISTORIC.DBF", readFile(data / "HISTORIC.DBF")},
                                    {"SEMPRE06.DBF", std::string(700, '\x55')},
                                    {"EMP01/LIVCAIXA.DBF", cutShort},
                                    {"EMP02/LIVCAIXA.DBF", book2}});
    std::string bytes = readFile(archive);
    // Flips bit 0x20 of the byte halfway through the stored payload and leaves the checksum
    // recorded in its entry as it was.
    bytes[bytes.find(payload) + payload.size() / 2] ^= 0x20; // the checksum of CONTAS.DBF fails
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    // EMP02 gains entries, so its live book differs from the sound member, which must not be
    // restored either.
    appendEntries("EMP02", 2);
    const auto before = contents(data);
    // Both index files exist beforehand, so the equality below proves no index was erased.
    ASSERT_TRUE(before.count("SEMPRE06.CDX") && before.count("EMP02/LIVCAIXA.CDX"));

    restoreAll(QString::fromStdString(archive.string()));

    EXPECT_EQ(contents(data), before);
    // The three bad members are named in archive order. The two sound ones are not named, yet they
    // are not restored either.
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Alert, kWarning, "Informação"},
                                     {BoxKind::Meter, "", "Espere a Descompactação dos Dados..."},
                                     {BoxKind::Stop,
                                      "Não Foi Possivel Descompactar os Dados\r\nNenhum arquivo foi restaurado.\r\n"
                                      "Arquivos danificados ou fora da pasta de dados:\r\nCONTAS.DBF\r\nSEMPRE06.DBF\r\n"
                                      "EMP01/LIVCAIXA.DBF",
                                      "Stop"},
                                     {BoxKind::Info, "Processo Finalizado .", "Informação"}}));
}

// A sound archive restored into a company folder whose disk refuses it (a
// failing disk, at its writes, its flush, its renames): the message says
// the data folder could not be written, naming the file and why, never that
// the archive is damaged; what was not swapped in is as it was.
TEST_F(CopiaTest, ARestoreTheDiskRefusesNamesTheFileAndWhy)
{
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP01")));
    const QString archive = QString::fromStdString((backups / "EMP01.zip").string());
    const QString book1 = QString::fromStdString(book("EMP01").string());
    const QString copy1 = QString::fromStdString((data / "EMP01" / "bkpcaixa.dbf").string());
    const struct {
        const char* name;
        io::FileCall call;
        int error;
        const char* reason;
        // swapping marks the fault that strikes while restored files are moved into place. A file
        // may already be replaced by then, so the heading drops "Nenhum arquivo foi restaurado"
        // and the folder is not compared.
        bool swapping;
    } faults[] = {{"a write, the disk full", io::FileCall::Write, ENOSPC, "não há espaço livre no disco", false},
                  {"the flush", io::FileCall::Sync, EIO, "falha do disco", false},
                  {"a rename, the folder read-only", io::FileCall::Rename, EROFS, "o disco é somente leitura", true}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // One more entry on each round, so the live book always differs from the archive.
        appendEntries("EMP01", 1);
        const auto before = contents(data);
        boxes.clearShown();
        {
            io::FailingFileSystem disk;
            const io::ScopedFileSystem scope(disk);
            disk.arm(static_cast<io::FileCalls>(fault.call), 0, {fault.error, false});
            restoreCurrent(archive);
            EXPECT_TRUE(disk.failed());
        }
        const QString reason = QString::fromUtf8(fault.reason);
        ASSERT_FALSE(boxes.shown().empty());
        const ShownBox& box = boxes.shown().back();
        EXPECT_EQ(box.kind, BoxKind::Stop);
        const QString heading = fault.swapping ? "Não Foi Possivel Descompactar os Dados\r\n"
                                               : "Não Foi Possivel Descompactar os Dados\r\nNenhum arquivo foi restaurado.\r\n";
        // Either member may be the one the fault strikes, so both file names are accepted.
        EXPECT_TRUE(box.text == heading + "A pasta de dados não pôde ser gravada:\r\n" + book1 + ": " + reason
                    || box.text == heading + "A pasta de dados não pôde ser gravada:\r\n" + copy1 + ": " + reason)
            << box.text.toStdString();
        if (!fault.swapping) {
            EXPECT_EQ(contents(data), before);
        }
        // Whichever call failed, the restore leaves no scratch file behind.
        EXPECT_TRUE(scratchFiles(data).empty());
    }
}

// The same on a small disk of its own, really full or really read-only.
TEST_F(CopiaTest, ARestoreOnAFullOrReadOnlyDiskNamesTheFileAndWhy)
{
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP01")));
    appendEntries("EMP01", 2);
    const QString archive = QString::fromStdString((backups / "EMP01.zip").string());
    const fs::path aside = registers.root() / "EMP01-aside";
    // EMP01 is moved aside so the small disk can be mounted over an empty folder; its files are
    // then copied back onto that disk.
    fs::rename(data / "EMP01", aside);
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        fs::create_directories(data / "EMP01");
        // 256 << 10 gives a 262,144-byte disk. The test is skipped where such a disk cannot be
        // mounted.
        test::SmallDisk disk(data / "EMP01", 256 << 10);
        if (!disk.mounted()) {
            GTEST_SKIP() << disk.whyNot();
        }
        fs::copy(aside, data / "EMP01", fs::copy_options::recursive);
        // Room for the members as their entries count them, but not for
        // both on a disk of 4,096-byte blocks.
        disk.leaveFree(4096);
        // For example, two files summing under 4,096 bytes pass the check against the declared
        // sizes, but they need two blocks, 8,192 bytes, once written.
        ASSERT_LT(fs::file_size(book("EMP01")) + fs::file_size(data / "EMP01" / "bkpcaixa.dbf"), 4096u);
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }
        const auto before = contents(data);
        boxes.clearShown();

        restoreCurrent(archive);

        ASSERT_FALSE(boxes.shown().empty());
        const QString text = boxes.shown().back().text;
        // The failing file lies under the data folder, so only the prefix and the reason at the
        // end are fixed.
        EXPECT_TRUE(text.startsWith("Não Foi Possivel Descompactar os Dados\r\nNenhum arquivo foi restaurado.\r\n"
                                    "A pasta de dados não pôde ser gravada:\r\n" + QString::fromStdString(data.string())))
            << text.toStdString();
        // The reason at the end tells a read-only disk from a full one.
        EXPECT_TRUE(text.endsWith(readOnly ? ": o disco é somente leitura" : ": não há espaço livre no disco"))
            << text.toStdString();
        EXPECT_EQ(contents(data), before);
    }
}

// Members declaring more than the disk has left are refused before anything
// is written, and named with their sizes.
TEST_F(CopiaTest, ARestoreLargerThanTheFreeSpaceIsRefusedUnwritten)
{
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP01")));
    const QString archive = QString::fromStdString((backups / "EMP01.zip").string());
    // The archive stays in copias, outside the small disk mounted over EMP01.
    test::SmallDisk disk(data / "EMP01", 256 << 10);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    // With no free space, both members exceed it and are refused by their declared sizes.
    disk.leaveFree(0);
    const auto before = contents(data);

    restoreCurrent(archive);

    EXPECT_EQ(contents(data), before);
    ASSERT_FALSE(boxes.shown().empty());
    const QString text = boxes.shown().back().text;
    EXPECT_TRUE(text.startsWith("Não Foi Possivel Descompactar os Dados\r\nNenhum arquivo foi restaurado.\r\n"
                                "Arquivos maiores que o espaço livre da pasta de dados (0 bytes livres):\r\n"
                                "EMP01/bkpcaixa.dbf: "))
        << text.toStdString();
    // Both members are listed, each followed by its size.
    EXPECT_TRUE(text.contains("\r\nEMP01/LIVCAIXA.DBF: ")) << text.toStdString();
}

// A table member declaring more than any table this program writes is
// refused before it is written; one that inflates past the size it declares
// is stopped there and refused as damaged. One message names both.
TEST_F(CopiaTest, MembersLargerThanAnyTableOrThanTheyDeclareRefuseTheRestore)
{
    const fs::path archive = backups / "EMP01.zip";
    // Eight MiB of zeros declared as 1,024 bytes inflates past its declaration and is named as
    // damaged. The real book, declared as 3,000,000,000 bytes, exceeds the 2,147,483,648-byte cap
    // on any table. Sizes print with dots between thousands.
    test::writeRawArchive(archive, {{"EMP01/bkpcaixa.dbf", std::string(8 << 20, '\0')},
                                    {"EMP01/LIVCAIXA.DBF", readFile(book("EMP01"))}});
    test::declareUnpackedSize(archive, "EMP01/bkpcaixa.dbf", 1024);
    test::declareUnpackedSize(archive, "EMP01/LIVCAIXA.DBF", 3'000'000'000u);
    // Entries appended after the archive was written, so any restore would change EMP01.
    appendEntries("EMP01", 2);
    const auto before = contents(data);

    restoreCurrent(QString::fromStdString(archive.string()));

    EXPECT_EQ(contents(data), before);
    EXPECT_EQ(boxes.shown().back(),
              (ShownBox{BoxKind::Stop,
                        "Não Foi Possivel Descompactar os Dados\r\nNenhum arquivo foi restaurado.\r\n"
                        "Arquivos danificados ou fora da pasta de dados:\r\nEMP01/bkpcaixa.dbf\r\n"
                        "Arquivos maiores que qualquer tabela (2.147.483.648 bytes):\r\n"
                        "EMP01/LIVCAIXA.DBF: 3.000.000.000 bytes",
                        "Stop"}));
}

TEST_F(CopiaTest, RestoreWritesNothingWhileATableIsOpenElsewhere)
{
    ASSERT_TRUE(backupAllCompanies(QString::fromStdString(backups.string()), SharedRegisters::folders()));
    appendEntries("EMP02", 2);
    const auto before = contents(data);
    // A shared open of one book elsewhere is enough to stop restoreAll after its warning, with
    // nothing written.
    test::OtherStation station(book("EMP02"), table::OpenMode::Shared);
    ASSERT_TRUE(station.granted());
    boxes.clearShown();

    restoreAll(QString::fromStdString((backups / "Dudud.zip").string()));

    EXPECT_EQ(contents(data), before);
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Alert, kWarning, "Informação"},
                                     {BoxKind::Stop, "Arquivo Não Disponível no Momento", "Tente Novamente"},
                                     {BoxKind::Info, "Processo Finalizado .", "Informação"}}));
}

TEST_F(CopiaTest, ABackupTakesAwayWhatStoppedBackupsLeftBesideOurArchivesOnly)
{
    // A writer still at work holds its scratch file.
    const io::FileHandle live = io::FileHandle::createScratch(backups / "EMP01.zip.4242_0.tmp");
    // Leftovers of our archives: scratch names of Dudud.zip and of EMP02.zip, the latter in lower
    // case. The backup of EMP02 removes them.
    const std::vector<std::string> left = {"Dudud.zip.31337_2.tmp", "Dudud.zip.Zx81Ab", "emp02.zip.a1b2c3"};
    // Kept: the live scratch file, archives of other names, a suffix of four characters where the
    // removed random suffixes have six, and a file that is no archive.
    const std::vector<std::string> kept = {"EMP01.zip.4242_0.tmp", "fotos.zip.a1b2c3", "EMP001.zip.a1b2c3",
                                           "Dudud.zip.a1b2", "notas.txt"};
    for (const auto& names : {left, kept})
        for (const std::string& name : names)
            if (!fs::exists(backups / name))
                std::ofstream(backups / name) << "sobra";

    // A backup of EMP02 alone also clears the leftovers of the all-companies archive.
    ASSERT_TRUE(backupCurrentCompany(QString::fromStdString(backups.string()), company("EMP02")));

    for (const std::string& name : left)
        EXPECT_FALSE(fs::exists(backups / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(backups / name)) << name;
    EXPECT_TRUE(fs::exists(backups / "EMP02.zip"));
}

} // namespace
} // namespace vz::backup
