// The start-up up to the opening routine: the data folder found and entered,
// and the library check ending the run before any table, sound or setting.
#include "shell/main_routine.h"

#include "platform/gui/boxscript.h"
#include "platform/io/file_handle.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "preview/preview_options.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class MainRoutine : public ::testing::Test {
protected:
    void SetUp() override { vz::table::setDeletedHidden(false); }
    void TearDown() override { vz::table::closeAll(); }

    vz::test::TempFolder drive;
    vz::gui::BoxScript boxes;
    vz::os::sound::Recorder sounds;

private:
    // The start-up enters the data folder; the next test starts where this one did.
    vz::test::ScopedWorkingFolder workingFolder_{fs::current_path()};
    vz::test::ScopedEnv driveSetting_{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive.path().string())};
    // Offline: the update check asks nobody.
    vz::test::ScopedEnv offline_{"VAZEZAR_PUBLIC_TEST_HOST", "nowhere.invalid"};
};

TEST_F(MainRoutine, MissingLibraryEndsTheRunBeforeAnyTable)
{
    // A data folder without its library folder.
    const fs::path data = drive.path() / "DUDUD";
    fs::create_directories(data);
    std::ofstream(data / "abertura.wav") << "RIFF";
    vz::preview::SETMTXTPREVIEW(false, 1, 1, true, false);
    vz::shell::MAIN();

    EXPECT_EQ(fs::current_path(), data);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, vz::gui::BoxKind::Alert);
    EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8("Informação de Erro"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("DLLINSCE.DLL")));

    // Nothing after the check ran: no table made or opened, no sound, the
    // run-wide settings untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
    EXPECT_EQ(vz::table::current(), nullptr);
    EXPECT_TRUE(sounds.sounds().empty());
    EXPECT_FALSE(vz::table::deletedHidden());
    EXPECT_EQ(vz::session::Sessao::TVER.get(), QStringLiteral("02.2016.02"));
    // The preview's options are set before the checks.
    EXPECT_EQ(vz::preview::previewOptions(), (vz::preview::PreviewOptions{true, 5, 2, false, true}));
}

// What backups and downloads stopped midway left beside our archives in the data folder,
// and the copies that restores killed while writing left beside the tables
// of the data folder and of the company folders, go at start-up, before
// anything else; other files, and a live writer's scratch file, stay.
TEST_F(MainRoutine, StartUpTakesAwayWhatStoppedBackupsDownloadsAndRestoresLeftInTheDataFolder)
{
    const fs::path data = drive.path() / "DUDUD";
    fs::create_directories(data / "EMP01");
    const std::vector<std::string> left = {"Dudud.zip.4711_0.tmp", "Dudud.zip.Qw12Er", "EMP01.zip.a1b2c3",
                                           "CONTAS.DBF.4711_1.tmp", "EMP01/LIVCAIXA.DBF.4711_2.tmp",
                                           "copia.bin.download.4711_0.tmp"};
    const std::vector<std::string> kept = {"Dudud.zip", "outra.zip.a1b2c3", "SEMPRE06.DBF.tmp",
                                           "EMP01/LIVCAIXA.DBF.tmp", "EMP01/HISTORIC.DBF.5150_0.tmp"};
    const vz::io::FileHandle live = vz::io::FileHandle::createScratch(data / "EMP01/HISTORIC.DBF.5150_0.tmp");
    for (const auto& names : {left, kept})
        for (const std::string& name : names)
            if (!fs::exists(data / name))
                std::ofstream(data / name) << "sobra";

    vz::shell::MAIN(); // ends at the library check

    for (const std::string& name : left)
        EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(data / name)) << name;
}

// A data folder missing or empty is told as such, with its path and what lays
// it out; the run ends there and makes nothing.
TEST_F(MainRoutine, DataFolderNotLaidOutSaysSo)
{
    struct Case {
        const char* name;
        std::function<fs::path()> drive; // prepares the drive's root
        const char* said;
    };
    const std::vector<Case> cases{
        {"missing", [&] { return drive.path(); }, "não foi encontrada"},
        {"empty", [&] { fs::create_directories(drive.path() / "DUDUD"); return drive.path(); }, "está vazia"},
        {"below a file", [&] {
             const fs::path file = drive.file("plain-file");
             std::ofstream(file) << "x";
             return file;
         }, "não foi encontrada"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clearShown();
        const fs::path root = c.drive();
        const vz::test::ScopedEnv driveSetting("VAZEZAR_DRIVE", QByteArray::fromStdString(root.string()));
        const fs::path before = fs::current_path();
        vz::shell::MAIN();

        ASSERT_EQ(boxes.shown().size(), 1u);
        const vz::gui::ShownBox& box = boxes.shown()[0];
        EXPECT_EQ(box.kind, vz::gui::BoxKind::Stop);
        EXPECT_TRUE(box.text.contains(QString::fromStdString((root / "DUDUD").string()) + " " + c.said))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("scripts/run.sh") && box.text.contains("vazezar_layout"));
        EXPECT_FALSE(box.text.contains("DLLINSCE"));
        EXPECT_EQ(fs::current_path(), before);
        EXPECT_EQ(fs::exists(root / "DUDUD"), std::string(c.name) == "empty"); // nothing made
        std::error_code below; // nothing lies below a file
        fs::remove_all(root / "DUDUD", below);
    }
}

TEST_F(MainRoutine, CalculatorCommandRunsWithoutAShell)
{
    // Blanks and a semicolon reach the program as they are, inside one argument.
    const fs::path made = drive.file("a b;c");
    const vz::test::ScopedEnv calculator("VAZEZAR_CALCULATOR",
                                         QByteArray::fromStdString("touch \"" + made.string() + "\""));
    vz::shell::startCalculator();
    for (int i = 0; i < 200 && !fs::exists(made); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_FALSE(fs::exists(drive.file("a b")));
}

} // namespace
