/*
 * Runs checkRequiredLibrary in a temporary working folder and checks its answer and the message
 * boxes it shows, which BoxScript captures. With a regular file DLL/DLLINSCE32.DLL in that folder
 * it gives Continue and shows nothing. When that file is missing or is a folder, it gives
 * EndProgram, and the missing cases show one alert.
 */
#include "shell/library_check.h"
#include "session/sessao.h"

#include "platform/gui/boxscript.h"
#include "support/temp_folder.h"

#include <QDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The library folder is relative to the working folder, as on the real machine.
class LibraryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sessao is reset so session values left by other tests do not reach the check.
        vz::session::Sessao::reset();
        previous_ = QDir::currentPath();
        // Asserted, since every path below is relative to the working folder; TearDown puts the
        // previous folder back.
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dataFolder.path().string())));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    vz::test::TempFolder dataFolder;
    vz::gui::BoxScript boxes;

private:
    QString previous_;
};

TEST_F(LibraryCheck, PresentLibraryGoesOnSilently)
{
    std::filesystem::create_directory(dataFolder.file("DLL"));
    // Any content will do; only the file's presence is checked.
    std::ofstream(dataFolder.file("DLL") / "DLLINSCE32.DLL") << "MZ";
    EXPECT_EQ(vz::shell::checkRequiredLibrary(), vz::shell::StartupAction::Continue);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LibraryCheck, MissingLibraryShowsTheErrorAndEnds)
{
    // The folder is there, but only with the resource library.
    std::filesystem::create_directory(dataFolder.file("DLL"));
    std::ofstream(dataFolder.file("DLL") / "Prev32.dll") << "MZ";
    EXPECT_EQ(vz::shell::checkRequiredLibrary(), vz::shell::StartupAction::EndProgram);
    const std::vector<vz::gui::ShownBox> expected{
        {vz::gui::BoxKind::Alert,
         QString::fromUtf8("Atenção o arquivo DLLINSCE.DLL, necessário a execução do sistema não existe contate o "
                           "suporte para solucionar o problema."),
         QString::fromUtf8("Informação de Erro")}};
    EXPECT_EQ(boxes.shown(), expected);
}

TEST_F(LibraryCheck, MissingLibraryFolderEndsToo)
{
    EXPECT_EQ(vz::shell::checkRequiredLibrary(), vz::shell::StartupAction::EndProgram);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LibraryCheck, FolderOfThatNameIsNotTheLibrary)
{
    // A directory at the library's path is not accepted as the library.
    std::filesystem::create_directories(dataFolder.file("DLL") / "DLLINSCE32.DLL");
    EXPECT_EQ(vz::shell::checkRequiredLibrary(), vz::shell::StartupAction::EndProgram);
}

} // namespace
