// The zip library's own calls, linked directly: archives that libzip reads
// back, the reading calls, extraction and the refusals.
#include "bszip/bszip.h"

#include "support/file_size_limit.h"
#include "support/process_state.h"
#include "support/raw_archive.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole file as bytes; a missing file yields an empty string.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& bytes)
{
    // Parent folders are created first, so nested names such as sub/DADOS.DBF need no setup.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

using vz::test::RawMember;
using vz::test::readRawArchive;

// Writes each pair as a RawMember with its other fields left at their defaults.
void rawArchive(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& members)
{
    std::vector<RawMember> raw;
    for (const auto& [name, content] : members)
        raw.push_back({name, content});
    vz::test::writeRawArchive(archive, raw);
}

class BszipTest : public ::testing::Test {
protected:
    // The library keeps one open archive between calls, so each test closes it and the next starts
    // with none.
    ~BszipTest() override { zCloseZipFile(); }
    std::string at(const char* name) const { return folder.file(name).string(); }

    vz::test::TempFolder folder;
    // Moves the working folder into the temp folder for the test, so relative names handed to the
    // library resolve there; it is built after folder.
    vz::test::ScopedWorkingFolder inFolder{folder.path()};
};

TEST_F(BszipTest, OrderedFilesBecomeMembersUnderTheirStoredNames)
{
    write(folder.file("Err_0001.Log"), "primeiro log\r\n");
    write(folder.file("sub/DADOS.DBF"), std::string(5000, 'x') + "fim");
    // Each call reports success with an empty string and failure with its text.
    EXPECT_STREQ(zCreateNewZip(at("saida.zip").c_str()), "");
    EXPECT_STREQ(zOrderFile("Err_0001.Log", "", 0), "");
    // A stored name with a backslash is kept with forward slashes; an empty stored name keeps the
    // file's own relative name.
    EXPECT_STREQ(zOrderFile(at("sub/DADOS.DBF").c_str(), "EMP01\\DADOS.DBF", 0), "");
    EXPECT_EQ(zGetTotalFiles(), 2);
    EXPECT_STREQ(zGetFileName(1), "EMP01/DADOS.DBF");
    // 5,000 x characters plus "fim" make 5,003 bytes.
    EXPECT_EQ(zGetFileSize(1), 5003);
    // The sixth argument becomes the archive comment, read back below through libzip.
    EXPECT_STREQ(zCompressFiles("", "", 9, 0, 0, "erros da estação", 0), "");

    EXPECT_EQ(readRawArchive(folder.file("saida.zip")),
              (std::vector<RawMember>{{"Err_0001.Log", "primeiro log\r\n"},
                                      {"EMP01/DADOS.DBF", std::string(5000, 'x') + "fim"}}));
    int code = 0;
    zip_t* zip = zip_open(at("saida.zip").c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(zip, nullptr);
    EXPECT_STREQ(zip_get_archive_comment(zip, nullptr, 0), "erros da estação");
    zip_discard(zip);
}

TEST_F(BszipTest, LevelZeroStoresAndAFolderReadsRelativePaths)
{
    write(folder.file("base/a.txt"), "aaaaaaaaaaaaaaaaaaaaaaaa");
    zCreateNewZip(at("guardado.zip").c_str());
    zOrderFile("a.txt", "", 0);
    // Level 0 stores the member. The second argument is the folder that relative names are read
    // from, and the member keeps the name a.txt.
    EXPECT_STREQ(zCompressFiles("", at("base").c_str(), 0, 0, 0, "", 0), "");
    EXPECT_EQ(readRawArchive(folder.file("guardado.zip")),
              (std::vector<RawMember>{{"a.txt", "aaaaaaaaaaaaaaaaaaaaaaaa", false, true}}));
}

TEST_F(BszipTest, UnreadableFilesAreSkippedOrStopTheWholeArchive)
{
    write(folder.file("tem.txt"), "tem");
    zCreateNewZip(at("parcial.zip").c_str());
    zOrderFile("falta.txt", "", 0);
    zOrderFile("tem.txt", "", 0);
    zOrderFile("parcial.zip", "", 0);
    // With the fifth argument 1, the first unreadable file stops the whole archive and nothing is
    // written.
    EXPECT_STREQ(zCompressFiles("", "", 6, 1, 1, "", 0), "falta.txt cannot be read");
    EXPECT_FALSE(fs::exists(folder.file("parcial.zip")));
    EXPECT_STREQ(zGetLastErrorAsText(), "falta.txt cannot be read");

    // A plain file now sits at the archive's path. With the fourth argument 1 it is replaced; the
    // refusals test shows that with 0 an existing file stops the call.
    write(folder.file("parcial.zip"), "not yet an archive");
    EXPECT_STREQ(zCompressFiles("", "", 6, 1, 0, "", 0), "");
    EXPECT_STREQ(zGetLastErrorAsText(), "");
    // Results are kept per ordered file: index 0 unreadable, 1 written, 2 the archive itself, and
    // 3, past the end, empty.
    EXPECT_STREQ(zGetLastOperResult(0), "skipped: cannot be read");
    EXPECT_STREQ(zGetLastOperResult(1), "ok");
    EXPECT_STREQ(zGetLastOperResult(2), "skipped: is the archive");
    EXPECT_STREQ(zGetLastOperResult(3), "");
    EXPECT_EQ(readRawArchive(folder.file("parcial.zip")), (std::vector<RawMember>{{"tem.txt", "tem"}}));
}

TEST_F(BszipTest, RefusalsLeaveNothingWritten)
{
    write(folder.file("a.txt"), "a");
    write(folder.file("existe.zip"), "the operator's file");
    EXPECT_STRNE(zOrderFile("a.txt", "", 0), "") << "no archive begun";
    EXPECT_STRNE(zCreateNewZip(""), "");
    zCreateNewZip(at("existe.zip").c_str());
    EXPECT_STRNE(zCompressFiles("", "", 6, 0, 0, "", 0), "") << "nothing ordered";
    // Stored names that climb out or are only a separator are refused.
    EXPECT_STRNE(zOrderFile("a.txt", "../fora.txt", 0), "");
    EXPECT_STRNE(zOrderFile("a.txt", "/", 0), "");
    EXPECT_STREQ(zOrderFile("a.txt", "", 0), "");
    // A second file under an already ordered name is refused unless the third argument is 1;
    // either way the count stays at one.
    EXPECT_STRNE(zOrderFile("b.txt", "a.txt", 0), "") << "a name ordered twice";
    EXPECT_STREQ(zOrderFile("a.txt", "a.txt", 1), "");
    EXPECT_EQ(zGetTotalFiles(), 1);
    EXPECT_STRNE(zCompressFiles("", "", 6, 0, 0, "", 0), "") << "the archive exists";
    // Level 10 lies outside the 0 to 9 range the other tests use.
    EXPECT_STRNE(zCompressFiles("", "", 10, 1, 0, "", 0), "");
    EXPECT_STRNE(zCompressFiles("", "", 6, 1, 0, "", 1), "") << "the last argument must be 0";
    // After all these refusals, the operator's file is unchanged.
    EXPECT_EQ(contents(folder.file("existe.zip")), "the operator's file");
    zCloseZipFile();
    // Once closed, the reading calls report no archive: -1 and an empty name.
    EXPECT_EQ(zGetTotalFiles(), -1);
    EXPECT_STREQ(zGetFileName(0), "");
    EXPECT_EQ(zGetFileSize(0), -1);
}

TEST_F(BszipTest, AnOpenedArchiveListsItsMembers)
{
    rawArchive(folder.file("lido.zip"), {{"um.txt", "1"}, {"EMP01/dois.txt", "22"}});
    EXPECT_EQ(zOpenZipFile(at("nada.zip").c_str()), -1);
    EXPECT_STRNE(zGetLastErrorAsText(), "");
    ASSERT_EQ(zOpenZipFile(at("lido.zip").c_str()), 0);
    EXPECT_EQ(zGetTotalFiles(), 2);
    EXPECT_STREQ(zGetFileName(0), "um.txt");
    EXPECT_STREQ(zGetFileName(1), "EMP01/dois.txt");
    // An index past the end or below zero gives an empty name or -1.
    EXPECT_STREQ(zGetFileName(2), "");
    EXPECT_EQ(zGetFileSize(1), 2);
    EXPECT_EQ(zGetFileSize(-1), -1);
    EXPECT_EQ(zCloseZipFile(), 0);
    EXPECT_EQ(zGetTotalFiles(), -1);
}

TEST_F(BszipTest, ExtractionKeepsOrDropsFoldersAndRespectsExistingFiles)
{
    rawArchive(folder.file("a.zip"), {{"um.txt", "novo 1"}, {"EMP01/dois.txt", "novo 2"}, {"tres.txt", "novo 3"}});
    write(folder.file("alvo/um.txt"), "antigo");
    // The arguments after the folder, as these calls show, are: overwrite existing files, keep
    // folders, stop at the first refusal, first member, and member count with 0 for all. Here
    // um.txt exists and is skipped, so two of the three members are written.
    EXPECT_EQ(zExtractAll(at("a.zip").c_str(), at("alvo").c_str(), 0, 1, 0, 0, 0), 2);
    EXPECT_EQ(contents(folder.file("alvo/um.txt")), "antigo");
    EXPECT_STREQ(zGetLastOperResult(0), "skipped: the file exists");
    EXPECT_EQ(contents(folder.file("alvo/EMP01/dois.txt")), "novo 2");
    // Overwrite on and count 1: only the first member is written, and it replaces the old um.txt.
    EXPECT_EQ(zExtractAll(at("a.zip").c_str(), at("alvo").c_str(), 1, 1, 0, 0, 1), 1);
    EXPECT_EQ(contents(folder.file("alvo/um.txt")), "novo 1");

    // Folders dropped, starting at member 1 for two members: dois.txt and tres.txt land flat, and
    // um.txt is never written.
    EXPECT_EQ(zExtractAll(at("a.zip").c_str(), at("plano").c_str(), 0, 0, 0, 1, 2), 2);
    EXPECT_EQ(contents(folder.file("plano/dois.txt")), "novo 2");
    EXPECT_EQ(contents(folder.file("plano/tres.txt")), "novo 3");
    EXPECT_FALSE(fs::exists(folder.file("plano/um.txt")));
    // A start at 3, past the last member, and a missing archive both return -1.
    EXPECT_EQ(zExtractAll(at("a.zip").c_str(), at("plano").c_str(), 0, 0, 0, 3, 0), -1);
    EXPECT_EQ(zExtractAll(at("falta.zip").c_str(), at("plano").c_str(), 0, 0, 0, 0, 0), -1);
}

// Names that climb out, absolute names and links along the way are never
// followed; extraction goes on after them unless told to stop.
TEST_F(BszipTest, ExtractionNeverWritesOutsideTheFolder)
{
    rawArchive(folder.file("mau.zip"), {{"../fora.txt", "x"}, {"/abs.txt", "y"}, {"ligado/z.txt", "z"}, {"bom.txt", "b"}});
    fs::create_directories(folder.file("alvo"));
    fs::create_directories(folder.file("outro"));
    // ligado inside the target is a link to a folder outside it, so ligado/z.txt would leave the
    // folder if the link were followed.
    fs::create_directory_symlink(folder.file("outro"), folder.file("alvo/ligado"));

    // Two of four are written: abs.txt, with its leading separator dropped, and bom.txt.
    EXPECT_EQ(zExtractAll(at("mau.zip").c_str(), at("alvo").c_str(), 1, 1, 0, 0, 0), 2);
    EXPECT_FALSE(fs::exists(folder.file("fora.txt")));
    EXPECT_FALSE(fs::exists(folder.file("outro/z.txt")));
    EXPECT_EQ(contents(folder.file("alvo/abs.txt")), "y") << "a leading separator is dropped";
    EXPECT_EQ(contents(folder.file("alvo/bom.txt")), "b");
    EXPECT_STREQ(zGetLastOperResult(0), "skipped: the name leaves the folder");
    EXPECT_STREQ(zGetLastOperResult(2), "skipped: the name leaves the folder");
    EXPECT_STRNE(zGetLastErrorAsText(), "");

    fs::remove(folder.file("alvo/bom.txt"));
    // With the stop flag set, extraction ends at the first refused member, writes nothing after it
    // and returns 0.
    EXPECT_EQ(zExtractAll(at("mau.zip").c_str(), at("alvo").c_str(), 1, 1, 1, 0, 0), 0);
    EXPECT_FALSE(fs::exists(folder.file("alvo/bom.txt")));
}

// Any path containing bszip-part, the scratch name used beside an extraction target.
std::vector<fs::path> partFiles(const fs::path& folder)
{
    std::vector<fs::path> parts;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().string().find("bszip-part") != std::string::npos)
            parts.push_back(entry.path());
    return parts;
}

// A member whose entry declares 1,024 bytes while its bytes inflate to 8 MB,
// with its own checksum or a wrong one: extraction stops at the declared
// size, refuses the member and leaves nothing of it; the member after it is
// written.
TEST_F(BszipTest, AMemberInflatingPastItsDeclaredSizeIsStoppedThereAndRefused)
{
    for (const bool wrongChecksum : {false, true}) {
        SCOPED_TRACE(wrongChecksum ? "wrong checksum" : "its own checksum");
        rawArchive(folder.file("bomba.zip"), {{"bomba.txt", std::string(8 << 20, '\0')}, {"bom.txt", "b"}});
        // 8 MiB of zeros compresses below 64 KiB, so only the declared size can catch how far it
        // inflates.
        ASSERT_LT(fs::file_size(folder.file("bomba.zip")), 64u << 10);
        // The entry now claims 1,024 bytes, with its checksum left alone or replaced by one that
        // cannot match.
        vz::test::declareUnpackedSize(folder.file("bomba.zip"), "bomba.txt", 1024,
                                      wrongChecksum ? std::optional<std::uint32_t>(0x12345678) : std::nullopt);
        fs::remove_all(folder.file("alvo"));

        // Runs the extraction under the 1 << 20, 1 MiB, limit given to endsWithinFileSize. The
        // refused member is skipped and bom.txt is still written.
        EXPECT_TRUE(vz::test::endsWithinFileSize(
            [&] {
                return zExtractAll(at("bomba.zip").c_str(), at("alvo").c_str(), 1, 1, 0, 0, 0) == 1
                       && std::string(zGetLastOperResult(0)).starts_with("skipped: damaged")
                       && std::string(zGetLastOperResult(1)) == "ok";
            },
            1 << 20));
        EXPECT_FALSE(fs::exists(folder.file("alvo/bomba.txt")));
        EXPECT_EQ(contents(folder.file("alvo/bom.txt")), "b");
        EXPECT_TRUE(partFiles(folder.path()).empty());
    }
}

// A link planted where the scratch file was once named sends nothing out of
// the folder and never becomes the member.
TEST_F(BszipTest, ALinkPlantedBesideTheTargetIsNeverWrittenThrough)
{
    rawArchive(folder.file("a.zip"), {{"dados.txt", "conteudo do membro"}});
    write(folder.file("fora/segredo.txt"), "intocado");
    fs::create_directories(folder.file("alvo"));
    // A link planted at the scratch name used for dados.txt, pointing at a file outside the
    // target.
    fs::create_symlink(folder.file("fora/segredo.txt"), folder.file("alvo/dados.txt.bszip-part"));

    EXPECT_EQ(zExtractAll(at("a.zip").c_str(), at("alvo").c_str(), 1, 1, 0, 0, 0), 1);

    EXPECT_EQ(contents(folder.file("fora/segredo.txt")), "intocado");
    EXPECT_FALSE(fs::is_symlink(folder.file("alvo/dados.txt")));
    EXPECT_EQ(contents(folder.file("alvo/dados.txt")), "conteudo do membro");
    // Only the planted link stays: no scratch file of ours.
    EXPECT_EQ(partFiles(folder.file("alvo")), std::vector<fs::path>{folder.file("alvo/dados.txt.bszip-part")});
}

} // namespace
