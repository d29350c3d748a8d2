#include "platform/os/paths.h"

#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vz::os {
namespace {

namespace fs = std::filesystem;

// A path as the program spells it and where it must land below the drive's root.
struct Case {
    const char* given;
    const char* expected;
};

void expectResolved(std::initializer_list<Case> cases, const fs::path& root)
{
    for (const Case& c : cases)
        EXPECT_EQ(resolve(c.given), root / c.expected) << c.given;
}

void touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A drive whose data folder holds SEMPRE06.DBF, bkpcaixa.dbf and EMP01\LIVCAIXA.DBF,
// with the data folder as the working folder.
class PathsTest : public ::testing::Test {
protected:
    PathsTest() : drive_("VAZEZAR_DRIVE", QByteArray::fromStdString(root().string()))
    {
        touch(data() / "SEMPRE06.DBF");
        touch(data() / "bkpcaixa.dbf");
        touch(data() / "EMP01" / "LIVCAIXA.DBF");
        cwd_.emplace(data());
    }

    fs::path root() const { return folder_.path(); }
    fs::path data() const { return root() / "DUDUD"; }

    test::TempFolder folder_;
    test::ScopedEnv drive_;
    std::optional<test::ScopedWorkingFolder> cwd_;
};

TEST_F(PathsTest, ResolvesDriveRootedAndRelativePathsWhateverTheirCase)
{
    expectResolved({
        {R"(\DUDUD\SEMPRE06.DBF)", "DUDUD/SEMPRE06.DBF"},
        {R"(\dudud\sempre06.dbf)", "DUDUD/SEMPRE06.DBF"},
        {R"(\DUDUD\EMP01\LIVCAIXA.DBF)", "DUDUD/EMP01/LIVCAIXA.DBF"},
        {R"(\Dudud\emp01\livcaixa.Dbf)", "DUDUD/EMP01/LIVCAIXA.DBF"},
        {R"(C:\DUDUD\BKPCAIXA.DBF)", "DUDUD/bkpcaixa.dbf"},
        {R"(c:\dudud\sempre06.dbf)", "DUDUD/SEMPRE06.DBF"},
        {"bkpcaixa.dbf", "DUDUD/bkpcaixa.dbf"},
        {"BKPCAIXA.DBF", "DUDUD/bkpcaixa.dbf"},
        {"sempre06.dbf", "DUDUD/SEMPRE06.DBF"},
        {R"(.\emp01\livcaixa.dbf)", "DUDUD/EMP01/LIVCAIXA.DBF"},
        {R"(emp01\..\Sempre06.dbf)", "DUDUD/SEMPRE06.DBF"},
        {R"(\\DUDUD\\EMP01\LIVCAIXA.DBF)", "DUDUD/EMP01/LIVCAIXA.DBF"},
        {"emp01/livcaixa.dbf", "DUDUD/EMP01/LIVCAIXA.DBF"},
    }, root());
}

TEST_F(PathsTest, MissingNamesKeepTheCallersSpelling)
{
    expectResolved({
        {R"(C:\desenv.sys)", "desenv.sys"},
        {R"(C:\ftp.sys)", "ftp.sys"},
        {R"(.\DLL\DLLINSCE32.DLL)", "DUDUD/DLL/DLLINSCE32.DLL"},
        {R"(\dudud\emp01\Novo.DBF)", "DUDUD/EMP01/Novo.DBF"},
        {R"(\DUDUD\EMP02\LIVCAIXA.DBF)", "DUDUD/EMP02/LIVCAIXA.DBF"},
        {"Relatorio Tela ABCDE.txt", "DUDUD/Relatorio Tela ABCDE.txt"},
    }, root());
}

TEST_F(PathsTest, NativeAbsolutePathsStayAbsolute)
{
    const std::string native = root().string() + "/dudud/emp01/livcaixa.dbf";
    EXPECT_EQ(resolve(native), data() / "EMP01" / "LIVCAIXA.DBF");
}

TEST_F(PathsTest, TheExactSpellingWinsOverOtherCases)
{
    touch(data() / "Abc.txt");
    touch(data() / "ABC.TXT");
    EXPECT_EQ(resolve("Abc.txt"), data() / "Abc.txt");
    EXPECT_EQ(resolve("ABC.TXT"), data() / "ABC.TXT");
    // Neither spelled as asked: the first in name order, every time.
    EXPECT_EQ(resolve("abc.txt"), data() / "ABC.TXT");
}

TEST_F(PathsTest, QStringCallersGetTheSameResolution)
{
    EXPECT_EQ(resolve(QStringLiteral(R"(\dudud\Sempre06.dbf)")), data() / "SEMPRE06.DBF");
    // Non-ASCII names compare without case too.
    touch(data() / "Relatório.txt");
    EXPECT_EQ(resolve(QStringLiteral("RELATÓRIO.TXT")), data() / "Relatório.txt");
}

TEST_F(PathsTest, DataFolderIsFoundWhateverItsCaseAndEntered)
{
    fs::rename(data(), root() / "dudud");
    EXPECT_EQ(dataFolder(), root() / "dudud");
    ASSERT_TRUE(enterDataFolder());
    EXPECT_EQ(fs::current_path(), root() / "dudud");
}

TEST_F(PathsTest, MissingDataFolderLeavesTheWorkingFolderAlone)
{
    cwd_.reset();
    fs::remove_all(data());
    const fs::path before = fs::current_path();
    EXPECT_FALSE(enterDataFolder());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(dataFolder(), root() / "DUDUD");
}

TEST_F(PathsTest, DriveRootMayEndInASeparator)
{
    test::ScopedEnv slash("VAZEZAR_DRIVE", QByteArray::fromStdString(root().string() + "/"));
    EXPECT_EQ(driveRoot(), root());
    EXPECT_EQ(resolve(R"(\DUDUD\EMP01\..\..\x.sys)"), root() / "x.sys");
}

TEST_F(PathsTest, DotDotStopsAtTheDrivesRoot)
{
    EXPECT_EQ(resolve(R"(\..\..\dudud\sempre06.dbf)"), data() / "SEMPRE06.DBF");
    EXPECT_EQ(resolve(R"(C:\..\desenv.sys)"), root() / "desenv.sys");
}

} // namespace
} // namespace vz::os
