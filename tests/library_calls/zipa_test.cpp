// ZIPA and the calls into "bszip.dll", through the real run-time load of the
// built library from a DLL folder below the working folder.
#include "library_calls/zipa.h"
#include "library_calls/bszip_calls.h"
#include "library_calls/library_call.h"
#include "session/sessao.h"

#include "platform/gui/boxscript.h"
#include "support/process_state.h"
#include "support/raw_archive.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vz::library_calls {
namespace {

namespace fs = std::filesystem;
using gui::BoxKind;
using gui::ShownBox;

// The parent folders are created first, and the bytes are written in binary mode, so line ends are
// kept as given.
void write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class ZipaTest : public ::testing::Test {
protected:
    ZipaTest() { session::Sessao::reset(); }

    // The built bszip.dll is copied into "dll" below the working folder. Tests that skip this get
    // the load error.
    void installLibrary()
    {
        fs::create_directories(folder.file("dll"));
        fs::copy_file(fs::path(VZ_DLL_DIR) / "bszip.dll", folder.file("dll") / "bszip.dll");
    }
    // The box that every failed load of the library shows.
    static std::vector<ShownBox> loadError() { return {{BoxKind::Alert, "Error code: 0 loading bszip.dll", "Alert"}}; }

    test::TempFolder folder;
    // Declared after folder, so the working folder exists before the test moves into it.
    test::ScopedWorkingFolder inFolder{folder.path()};
    gui::BoxScript boxes;
};

TEST_F(ZipaTest, WritesEachFileUnderItsBareNameInAFreshArchive)
{
    installLibrary();
    write(folder.file("Err_0001.Log"), "log um\r\n");
    write(folder.file("EMP01/LIVCAIXA.DBF"), std::string(3000, '\x1a') + "registros");
    write(folder.file("copia.zip"), "an older archive");
    // Members are stored under their bare names, so "EMP01\\LIVCAIXA.DBF" becomes "LIVCAIXA.DBF".
    // The older copia.zip is replaced whole.
    EXPECT_TRUE(ZIPA("copia.zip", {"Err_0001.Log", "EMP01\\LIVCAIXA.DBF"}));
    EXPECT_EQ(test::readRawArchive(folder.file("copia.zip")),
              (std::vector<test::RawMember>{{"Err_0001.Log", "log um\r\n"},
                                            {"LIVCAIXA.DBF", std::string(3000, '\x1a') + "registros"}}));
    EXPECT_TRUE(boxes.shown().empty());
}

// A file missing, or one whose bare name an earlier file took: the archive
// holds the others, and ZIPA fails naming the files left out.
TEST_F(ZipaTest, FilesLeftOutFailItAndAreNamed)
{
    installLibrary();
    write(folder.file("Err_0001.Log"), "log um\r\n");
    write(folder.file("EMP01/LIVCAIXA.DBF"), "empresa um");
    write(folder.file("EMP02/LIVCAIXA.DBF"), "empresa dois");
    // falta.dbf is missing, and EMP02's LIVCAIXA.DBF loses its bare name to EMP01's. The box lists
    // the left-out names in their given spelling, joined by CRLF with no trailing line end.
    EXPECT_FALSE(ZIPA("copia.zip", {"EMP01\\LIVCAIXA.DBF", "falta.dbf", "Err_0001.Log", "EMP02/LIVCAIXA.DBF"}));
    EXPECT_EQ(test::readRawArchive(folder.file("copia.zip")),
              (std::vector<test::RawMember>{{"LIVCAIXA.DBF", "empresa um"}, {"Err_0001.Log", "log um\r\n"}}));
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Alert,
                                                     "Arquivos não guardados em copia.zip:\r\nfalta.dbf\r\n"
                                                     "EMP02/LIVCAIXA.DBF",
                                                     "Alert"}}));
}

TEST_F(ZipaTest, NothingToStoreWritesNoArchive)
{
    installLibrary();
    write(folder.file("copia.zip"), "an older archive");
    EXPECT_FALSE(ZIPA("copia.zip", {"falta.dbf"}));
    // The older archive is gone as well, though nothing was stored.
    EXPECT_FALSE(fs::exists(folder.file("copia.zip")));
    EXPECT_EQ(boxes.shown(),
              (std::vector<ShownBox>{{BoxKind::Alert, "Arquivos não guardados em copia.zip:\r\nfalta.dbf", "Alert"}}));
}

// An archive in a folder that does not exist: the box names the folder, not
// the files.
TEST_F(ZipaTest, AnArchiveWhoseFolderDoesNotExistNamesTheFolder)
{
    installLibrary();
    write(folder.file("Err_0001.Log"), "log um\r\n");
    fs::create_directories(folder.file("copias"));
    EXPECT_FALSE(ZIPA("copias\\nao\\copia.zip", {"Err_0001.Log"}));
    EXPECT_EQ(boxes.shown(), (std::vector<ShownBox>{{BoxKind::Alert,
                                                     "Arquivos não guardados em copias\\nao\\copia.zip:\r\n"
                                                     "A pasta copias\\nao não existe.",
                                                     "Alert"}}));
    // The missing folder is not created.
    EXPECT_FALSE(fs::exists(folder.file("copias/nao")));
}

// The library keeps its archive only while someone holds it loaded: each
// call on its own loads and unloads it, and the archive goes with it.
TEST_F(ZipaTest, TheArchiveLivesOnlyWhileTheLibraryIsHeld)
{
    installLibrary();
    write(folder.file("a.txt"), "aaa");
    write(folder.file("b.txt"), "bb");
    ASSERT_TRUE(ZIPA("ab.zip", {"a.txt", "b.txt"}));
    const QString archive = QString::fromStdString(folder.file("ab.zip").string());
    {
        // Holding the library keeps it loaded across the Z calls, so they share one open archive.
        // Index 1 is b.txt, and index 0 is a.txt with its 3 bytes.
        const os::RunTimeLibrary held(libraryFile("bszip.dll"));
        ASSERT_TRUE(held.loaded());
        EXPECT_EQ(ZOPENZIPFILE(archive), 0);
        EXPECT_EQ(ZGETTOTALFILES(), 2);
        EXPECT_EQ(ZGETFILENAME(1), "b.txt");
        EXPECT_EQ(ZGETFILESIZE(0), 3);
        // The extraction returns 2, one for each member.
        EXPECT_EQ(ZEXTRACTALL(archive, QString::fromStdString(folder.file("fora").string()), 0, 1, 0, 0, 0), 2);
        EXPECT_EQ(ZGETLASTOPERRESULT(1), "ok");
        EXPECT_EQ(ZGETLASTERRORASTEXT(), "");
        EXPECT_EQ(ZCLOSEZIPFILE(), 0);
    }
    // Outside the block each call loads and unloads the library alone, so the archive opened here
    // is gone before ZGETTOTALFILES runs, which then returns -1.
    EXPECT_EQ(ZOPENZIPFILE(archive), 0);
    EXPECT_EQ(ZGETTOTALFILES(), -1) << "unloaded between the calls";
    // The files extracted while the library was held stay on disk.
    std::ifstream extracted(folder.file("fora") / "b.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(extracted), {}), "bb");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ZipaTest, AMissingLibraryShowsTheLoadErrorOnceAndWritesNothing)
{
    write(folder.file("a.txt"), "aaa");
    EXPECT_FALSE(ZIPA("copia.zip", {"a.txt"}));
    EXPECT_EQ(boxes.shown(), loadError());
    EXPECT_FALSE(fs::exists(folder.file("copia.zip")));
}

TEST_F(ZipaTest, EachCallWithoutTheLibraryShowsTheLoadErrorAndReturnsNothing)
{
    // Each lambda is true when its call returns a zero, empty or false result.
    const std::vector<std::function<bool()>> calls{
        [] { return !ZOPENZIPFILE("a.zip"); },
        [] { return !ZCLOSEZIPFILE(); },
        [] { return !ZGETTOTALFILES(); },
        [] { return !ZGETFILENAME(0); },
        [] { return !ZGETFILESIZE(0); },
        [] { return !ZGETLASTERRORASTEXT(); },
        [] { return !ZGETLASTOPERRESULT(0); },
        [] { return !ZCREATENEWZIP("a.zip"); },
        [] { return !ZORDERFILE("a.txt", "a.txt", 0); },
        [] { return !ZEXTRACTALL("a.zip", "", 0, 0, 0, 0, 0); },
        [] { return !ZCOMPRESSFILES("", "", 2, 0, 0, "", 0); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Clearing before each call lets every call be checked for exactly one load-error box.
        boxes.clearShown();
        EXPECT_TRUE(calls[i]()) << "call " << i;
        EXPECT_EQ(boxes.shown(), loadError()) << "call " << i;
    }
}

// A file of that name that is no library does not load either.
TEST_F(ZipaTest, AFileThatIsNoLibraryGivesTheLoadError)
{
    // A text file named bszip.dll under DLL gives the same load error as no file at all.
    write(folder.file("DLL/bszip.dll"), "placeholder text");
    EXPECT_FALSE(ZGETTOTALFILES());
    EXPECT_EQ(boxes.shown(), loadError());
}

} // namespace
} // namespace vz::library_calls
