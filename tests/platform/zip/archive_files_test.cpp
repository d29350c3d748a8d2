#include "archive_test_helper.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/member_names.h"
#include "platform/zip/staged_members.h"
#include "support/file_size_limit.h"
#include "support/raw_archive.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace vz::zip {
namespace {

namespace fs = std::filesystem;
using archive_test::kAnySize;
using archive_test::readFile;
using archive_test::scratchFiles;
using archive_test::writeFile;

// Member name -> compression method, in archive order.
std::vector<std::pair<std::string, int>> stored(const fs::path& archive)
{
    std::vector<std::pair<std::string, int>> members;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        members.emplace_back(stat.name, stat.comp_method);
    }
    zip_discard(zip);
    return members;
}

// The general purpose flags of every local header: deflate at level 9 marks
// itself "maximum compression" (bits 1-2 = 01).
std::vector<int> compressionFlags(const fs::path& archive)
{
    const std::string bytes = readFile(archive);
    std::vector<int> flags;
    for (auto at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4))
        flags.push_back(static_cast<unsigned char>(bytes[at + 6]) & 0x06);
    return flags;
}

using Heard = std::vector<std::pair<QString, int>>;

QStringList writtenNames(const StagedMembers& staged)
{
    QStringList names;
    for (const StagedMembers::Member& member : staged.written())
        names.append(member.name);
    return names;
}

FileProgress recorder(Heard& heard)
{
    return [&heard](const QString& name, int position) { heard.emplace_back(name, position); };
}

class ArchiveFilesTest : public ::testing::Test {
protected:
    test::TempFolder root;
    fs::path data = root.path() / "DUDUD";
    fs::path backups = root.path() / "copias";

    void SetUp() override
    {
        writeFile(data / "SEMPRE06.DBF", std::string(5000, 'e'));
        writeFile(data / "EMP01" / "LIVCAIXA.DBF", "livro da empresa 01");
        fs::create_directories(backups);
    }
};

TEST_F(ArchiveFilesTest, StoresListedFilesDeflatedUnderSlashNamesAndSkipsMissingOnes)
{
    Heard heard;
    ASSERT_TRUE(addFiles(backups / "Dudud", {"SEMPRE06.DBF", "FALTA.DBF", "EMP01\\LIVCAIXA.DBF"}, data,
                         recorder(heard)));

    EXPECT_EQ(stored(backups / "Dudud.zip"),
              (std::vector<std::pair<std::string, int>>{{"SEMPRE06.DBF", ZIP_CM_DEFLATE},
                                                       {"EMP01/LIVCAIXA.DBF", ZIP_CM_DEFLATE}}));
    EXPECT_EQ(heard, (Heard{{"SEMPRE06.DBF", 1}, {"EMP01\\LIVCAIXA.DBF", 3}}));
    EXPECT_EQ(compressionFlags(backups / "Dudud.zip"), (std::vector<int>{2, 2}));
    EXPECT_FALSE(fs::exists(backups / "Dudud"));
}

TEST_F(ArchiveFilesTest, ArchiveNameGetsZipOnlyWithoutExtension)
{
    EXPECT_EQ(archiveFileName("/c/Dudud"), fs::path("/c/Dudud.zip"));
    EXPECT_EQ(archiveFileName("/c/EMP01.zip"), fs::path("/c/EMP01.zip"));
    EXPECT_EQ(archiveFileName("/c/copia.old"), fs::path("/c/copia.old"));
}

TEST_F(ArchiveFilesTest, SecondBackupKeepsOtherMembersAndReplacesEqualNamesInEitherSpelling)
{
    const fs::path archive = backups / "Dudud.zip";
    test::writeRawArchive(archive, {{"EMP01\\LIVCAIXA.DBF", "livro antigo"}, {"EMP02\\LIVCAIXA.DBF", "livro 02"}});

    ASSERT_TRUE(addFiles(archive, {"EMP01\\LIVCAIXA.DBF", "SEMPRE06.DBF"}, data, {}));

    const auto members = stored(archive);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "EMP02\\LIVCAIXA.DBF");
    const fs::path restored = root.path() / "restaurado";
    ASSERT_TRUE(archive_test::restoreAll(archive, restored));
    EXPECT_EQ(readFile(restored / "EMP01" / "LIVCAIXA.DBF"), "livro da empresa 01");
    EXPECT_EQ(readFile(restored / "EMP02" / "LIVCAIXA.DBF"), "livro 02");
}

TEST_F(ArchiveFilesTest, FailsOnEmptyListOrUnwritableArchiveAndKeepsTheOldArchiveWhole)
{
    EXPECT_FALSE(addFiles(backups / "Dudud", {}, data, {}));
    EXPECT_FALSE(fs::exists(backups / "Dudud.zip"));
    EXPECT_FALSE(addFiles(root.path() / "nao-existe" / "Dudud", {"SEMPRE06.DBF"}, data, {}));

    const fs::path damaged = backups / "velho.zip";
    writeFile(damaged, "isto nao e um arquivo zip");
    EXPECT_FALSE(addFiles(damaged, {"SEMPRE06.DBF"}, data, {}));
    EXPECT_EQ(readFile(damaged), "isto nao e um arquivo zip");
}

TEST_F(ArchiveFilesTest, NeverStoresTheArchiveInItself)
{
    ASSERT_TRUE(addFiles(data / "Dudud", {"SEMPRE06.DBF"}, data, {}));
    ASSERT_TRUE(addFiles(data / "Dudud", {"Dudud.zip", "EMP01\\LIVCAIXA.DBF"}, data, {}));
    const auto members = stored(data / "Dudud.zip");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].first, "EMP01/LIVCAIXA.DBF");
}

TEST_F(ArchiveFilesTest, ExtractsEitherSeparatorIntoExistingFoldersWhateverTheirCase)
{
    writeFile(data / "emp03" / "livcaixa.dbf", "antigo");
    const fs::path archive = backups / "EMP03.zip";
    test::writeRawArchive(archive, {{"EMP03\\LIVCAIXA.DBF", "novo 03"}, {"EMP04/SUB\\BKPCAIXA.DBF", "bkp 04"}});

    Heard heard;
    ASSERT_TRUE(archive_test::restoreAll(archive, data, recorder(heard)));

    EXPECT_EQ(readFile(data / "emp03" / "livcaixa.dbf"), "novo 03");
    EXPECT_FALSE(fs::exists(data / "EMP03"));
    EXPECT_EQ(readFile(data / "EMP04" / "SUB" / "BKPCAIXA.DBF"), "bkp 04");
    EXPECT_EQ(heard, (Heard{{"EMP03\\LIVCAIXA.DBF", 1}, {"EMP04/SUB\\BKPCAIXA.DBF", 2}}));
}

TEST_F(ArchiveFilesTest, OfEqualNamesTheLastStoredIsRestored)
{
    const fs::path archive = backups / "dupla.zip";
    test::writeRawArchive(archive, {{"EMP01\\LIVCAIXA.DBF", "primeira"}, {"emp01/livcaixa.dbf", "segunda"}});
    ASSERT_TRUE(archive_test::restoreAll(archive, data));
    EXPECT_EQ(readFile(data / "EMP01" / "LIVCAIXA.DBF"), "segunda");
}

TEST_F(ArchiveFilesTest, NamesEveryNameThatLeavesTheFolderAndWritesItNowhere)
{
    const std::vector<std::string> hostile = {"../fora.txt",       "..\\fora.txt", "EMP01/../../fora.txt",
                                              "/tmp/absoluto.txt", "\\fora.txt",   "C:\\fora.txt",
                                              "C:fora.txt",        ".."};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        const fs::path archive = backups / "hostil.zip";
        test::writeRawArchive(archive, {{name, "hostil"}, {"CONTAS.DBF", "contas"}});

        std::optional<StagedMembers> staged = StagedMembers::stage(archive, *memberNames(archive), data, kAnySize, {});
        ASSERT_TRUE(staged);
        EXPECT_EQ(staged->failed(), QStringList{QString::fromStdString(name)});
        EXPECT_EQ(writtenNames(*staged), QStringList{"CONTAS.DBF"});
        staged.reset(); // dropped: nothing swapped in

        EXPECT_FALSE(fs::exists(data / "CONTAS.DBF"));
        EXPECT_TRUE(scratchFiles(data).empty());
        EXPECT_FALSE(fs::exists(root.path() / "fora.txt"));
        EXPECT_FALSE(fs::exists(data / "C:fora.txt"));
        EXPECT_FALSE(fs::exists("/tmp/absoluto.txt"));
    }
}

TEST_F(ArchiveFilesTest, NamesLinkMembersAndWaysThroughLinks)
{
    const fs::path outside = root.path() / "fora";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, data / "EMP09");
    fs::create_symlink(outside / "alvo.dbf", data / "HISTORIC.DBF");
    const fs::path archive = backups / "links.zip";
    test::writeRawArchive(archive, {{"ELO.DBF", "/etc/passwd", true},
                                    {"EMP09\\LIVCAIXA.DBF", "pela pasta ligada"},
                                    {"HISTORIC.DBF", "pelo arquivo ligado"},
                                    {"CONTAS.DBF", "contas"}});

    std::optional<StagedMembers> staged = StagedMembers::stage(archive, *memberNames(archive), data, kAnySize, {});
    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->failed(), (QStringList{"ELO.DBF", "EMP09\\LIVCAIXA.DBF", "HISTORIC.DBF"}));
    EXPECT_FALSE(staged->swapIn()); // what was written whole, CONTAS.DBF, swapped in

    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "ELO.DBF")));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(readFile(data / "CONTAS.DBF"), "contas");
}

TEST_F(ArchiveFilesTest, AMemberFailingItsChecksumIsNamedAndDroppingTheStageReplacesNothing)
{
    writeFile(data / "CONTAS.DBF", "contas antigas");
    const fs::path archive = backups / "estragado.zip";
    const std::string payload = "CONTEUDO-QUE-SERA-ESTRAGADO";
    test::writeRawArchive(archive, {{"CONTAS.DBF", payload, false, true},
                                    {"HISTORIC.DBF", "historicos"},
                                    {"EMP07/LIVCAIXA.DBF", "livro novo"}});
    // Damage the stored bytes, so the member's checksum fails while it is written.
    std::string bytes = readFile(archive);
    bytes[bytes.find(payload)] = 'X';
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

    {
        std::optional<StagedMembers> staged = StagedMembers::stage(archive, *memberNames(archive), data, kAnySize, {});
        ASSERT_TRUE(staged);
        EXPECT_EQ(staged->failed(), QStringList{"CONTAS.DBF"});
        EXPECT_EQ(writtenNames(*staged), (QStringList{"HISTORIC.DBF", "EMP07/LIVCAIXA.DBF"}));
        // The written ones wait beside their targets, held against a sweep.
        EXPECT_EQ(scratchFiles(data).size(), 2u);
        io::removeLeftoverScratch(data / "HISTORIC.DBF");
        EXPECT_EQ(scratchFiles(data).size(), 2u);
        EXPECT_FALSE(fs::exists(data / "HISTORIC.DBF"));
    }

    EXPECT_EQ(readFile(data / "CONTAS.DBF"), "contas antigas");
    EXPECT_FALSE(fs::exists(data / "HISTORIC.DBF"));
    EXPECT_FALSE(fs::exists(data / "EMP07")); // the folder made for it goes too
    EXPECT_TRUE(scratchFiles(data).empty());
}

// A member whose entry declares 1,024 bytes but whose bytes inflate to 8 MB
// (its checksum is the true one): it is never written past the 1,024 bytes
// and is refused as damaged; the member beside it is written.
TEST_F(ArchiveFilesTest, AMemberInflatingPastItsDeclaredSizeStopsThereAndIsRefused)
{
    const fs::path archive = backups / "bomba.zip";
    test::writeRawArchive(archive, {{"CONTAS.DBF", "contas"}, {"EMP01/LIVCAIXA.DBF", std::string(8 << 20, '\0')}});
    ASSERT_LT(fs::file_size(archive), 64u << 10);
    test::declareUnpackedSize(archive, "EMP01/LIVCAIXA.DBF", 1024);

    EXPECT_TRUE(test::endsWithinFileSize(
        [&] {
            std::optional<StagedMembers> staged = StagedMembers::stage(archive, *memberNames(archive), data, kAnySize, {});
            return staged && staged->failed() == QStringList{"EMP01/LIVCAIXA.DBF"}
                   && staged->refusals()[0].why == StagedMembers::Refusal::Why::Damaged
                   && writtenNames(*staged) == QStringList{"CONTAS.DBF"} && scratchFiles(data).size() == 1;
        },
        1 << 20));
    EXPECT_EQ(readFile(data / "EMP01" / "LIVCAIXA.DBF"), "livro da empresa 01");
    EXPECT_TRUE(scratchFiles(data).empty());
}

// Members declaring more than the bound are not written at all.
TEST_F(ArchiveFilesTest, AMemberDeclaringMoreThanTheBoundIsRefusedUnwritten)
{
    const fs::path archive = backups / "grande.zip";
    test::writeRawArchive(archive, {{"CONTAS.DBF", std::string(100, 'c')}, {"EMP01/LIVCAIXA.DBF", std::string(101, 'l')}});

    std::optional<StagedMembers> staged = StagedMembers::stage(archive, *memberNames(archive), data, 100, {});
    ASSERT_TRUE(staged);
    ASSERT_EQ(staged->refusals().size(), 1u);
    const StagedMembers::Refusal& refused = staged->refusals()[0];
    EXPECT_EQ(refused.name, "EMP01/LIVCAIXA.DBF");
    EXPECT_EQ(refused.why, StagedMembers::Refusal::Why::TooLarge);
    EXPECT_EQ(refused.size, 101u);
    EXPECT_EQ(refused.limit, 100u);
    EXPECT_EQ(writtenNames(*staged), QStringList{"CONTAS.DBF"});
    EXPECT_EQ(scratchFiles(data).size(), 1u);
}

TEST_F(ArchiveFilesTest, UnreadableArchiveOrEmptyListStagesNothing)
{
    EXPECT_FALSE(memberNames(backups / "nenhum.zip").has_value());
    EXPECT_FALSE(StagedMembers::stage(backups / "nenhum.zip", {"CONTAS.DBF"}, data, kAnySize, {}));
    const fs::path archive = backups / "vazio.zip";
    test::writeRawArchive(archive, {{"CONTAS.DBF", "contas"}});
    EXPECT_FALSE(StagedMembers::stage(archive, {}, data, kAnySize, {}));
    EXPECT_FALSE(fs::exists(data / "CONTAS.DBF"));
}

} // namespace
} // namespace vz::zip
