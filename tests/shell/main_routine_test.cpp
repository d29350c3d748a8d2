// The start-up up to the opening routine: the data folder made and entered,
// and the library check ending the run before any table, sound or setting.
#include "shell/main_routine.h"

#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "shell/sessao.h"
#include "support/temp_folder.h"

#include <QThread>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class MainRoutine : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        setenv("VAZEZAR_DRIVE", drive.path().c_str(), 1);
        // Offline: the update check asks nobody.
        setenv("VAZEZAR_PUBLIC_TEST_HOST", "nowhere.invalid", 1);
        vz::table::setDeletedHidden(false);
    }
    void TearDown() override
    {
        vz::table::closeAll();
        fs::current_path(previous_);
    }

    vz::test::TempFolder drive;
    vz::gui::BoxScript boxes;
    vz::os::sound::Recorder sounds;

private:
    fs::path previous_;
};

TEST_F(MainRoutine, MissingLibraryEndsTheRunBeforeAnyTable)
{
    // A fresh machine: not even the data folder.
    vz::shell::MAIN();

    const fs::path data = drive.path() / "DUDUD";
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(fs::current_path(), data);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, vz::gui::BoxKind::Alert);
    EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8("Informação de Erro"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("DLLINSCE.DLL")));

    // Nothing after the check ran: no table made or opened, no sound, the
    // run-wide settings untouched.
    EXPECT_TRUE(fs::is_empty(data));
    EXPECT_EQ(vz::table::current(), nullptr);
    EXPECT_TRUE(sounds.sounds().empty());
    EXPECT_FALSE(vz::table::deletedHidden());
    EXPECT_EQ(vz::shell::Sessao::TVER.get(), QStringLiteral("02.2016.02"));
}

TEST_F(MainRoutine, DataFolderThatCannotBeMadeSaysSo)
{
    // The drive's root is a file: no folder can be made below it.
    const fs::path notAFolder = drive.file("plain-file");
    { std::ofstream(notAFolder) << "x"; }
    setenv("VAZEZAR_DRIVE", notAFolder.c_str(), 1);

    EXPECT_FALSE(vz::shell::enterWorkingFolder());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, vz::gui::BoxKind::Stop);
    EXPECT_NE(fs::current_path(), notAFolder / "DUDUD");
}

TEST_F(MainRoutine, CalculatorCommandRunsWithoutAShell)
{
    // Blanks and a semicolon reach the program as they are, inside one argument.
    const fs::path made = drive.file("a b;c");
    setenv("VAZEZAR_CALCULATOR", ("touch \"" + made.string() + "\"").c_str(), 1);
    vz::shell::startCalculator();
    for (int i = 0; i < 200 && !fs::exists(made); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_FALSE(fs::exists(drive.file("a b")));
    unsetenv("VAZEZAR_CALCULATOR");
}

} // namespace
