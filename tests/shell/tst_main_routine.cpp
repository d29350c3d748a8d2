// The whole road of a fresh machine: the start-up lays the tables down, the
// opening dialog offers the demonstration company, its cash book is made and
// the main window runs until the exit is confirmed.
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "shell/main_routine.h"
#include "session/sessao.h"
#include "support/dialog_controls.h"
#include "support/dialog_driver.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class TestMainRoutine : public QObject {
    Q_OBJECT

private slots:
    void freshMachineReachesTheMainWindow()
    {
        vz::test::TempFolder drive;
        const vz::test::ScopedWorkingFolder workingFolder(fs::current_path()); // the start-up leaves it
        const vz::test::ScopedEnv driveSetting("VAZEZAR_DRIVE", drive.path().c_str());
        const vz::test::ScopedEnv offline("VAZEZAR_PUBLIC_TEST_HOST", "nowhere.invalid");
        const fs::path data = drive.path() / "DUDUD";
        fs::create_directories(data / "DLL");
        std::ofstream(data / "DLL" / "DLLINSCE32.DLL") << "MZ";
        std::ofstream(data / "abertura.wav") << "RIFF";

        vz::gui::BoxScript boxes;
        boxes.yes(); // "Deseja Sair do Sistema?"
        vz::os::sound::Recorder sounds;
        QString offered;
        QString title;
        vz::test::DialogDriver driver;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            vz::test::typeAndLeave(dialog, QStringLiteral("ONUMREMP"), QStringLiteral("1"), Qt::Key_Tab);
            offered = vz::test::child<QLabel>(dialog, QStringLiteral("ORASOEMP")).text().trimmed();
            vz::test::press(dialog, QStringLiteral("&Ok"));
        });
        driver.when(QStringLiteral("OWND"), [&](QWidget& window) {
            title = window.windowTitle().trimmed();
            window.close();
        });

        vz::shell::MAIN();

        QCOMPARE(driver.pending(), std::size_t(0));
        QCOMPARE(offered, QStringLiteral("EMPRESA DEMONSTRACAO"));
        QCOMPARE(title, QStringLiteral("Vazezar Edura Duvav - 01 EMPRESA DEMONSTRACAO"));
        QCOMPARE(vz::session::Sessao::TEMP.get(), QStringLiteral("EMP01"));
        QVERIFY(fs::exists(data / "SEMPRE06.DBF"));
        QVERIFY(fs::exists(data / "EMP01" / "LIVCAIXA.DBF"));
        QVERIFY(vz::table::deletedHidden());
        QCOMPARE(sounds.sounds().size(), std::size_t(1));
        QCOMPARE(sounds.sounds().front().filename(), fs::path("abertura.wav"));
        QCOMPARE(vz::table::current(), nullptr);
    }

    // A company register cut short: the error goes on to the crash report
    // (main() hands it to ERRORDIALOG) before the opening dialog, the file
    // left as it was.
    void damagedRegisterEndsTheStartInTheCrashReport()
    {
        vz::test::TempFolder drive;
        const vz::test::ScopedWorkingFolder workingFolder(fs::current_path());
        const vz::test::ScopedEnv driveSetting("VAZEZAR_DRIVE", drive.path().c_str());
        const vz::test::ScopedEnv offline("VAZEZAR_PUBLIC_TEST_HOST", "nowhere.invalid");
        const fs::path data = drive.path() / "DUDUD";
        fs::create_directories(data / "DLL");
        std::ofstream(data / "DLL" / "DLLINSCE32.DLL") << "MZ";
        std::ofstream(data / "SEMPRE06.DBF", std::ios::binary) << std::string("\x03\x7E\x0C\x0E", 4);

        vz::gui::BoxScript boxes;
        vz::os::sound::Recorder sounds;
        vz::test::DialogDriver driver;
        bool opened = false;
        driver.when(QStringLiteral("ABERTURA"), [&](QWidget& dialog) {
            opened = true;
            dialog.close();
        });

        bool damaged = false;
        try {
            vz::shell::MAIN();
        } catch (const vz::table::TableError& error) {
            damaged = error.kind() == vz::table::TableError::Kind::Corrupt &&
                      error.file().filename().string() == "SEMPRE06.DBF";
        }

        QVERIFY(damaged);
        QVERIFY(!opened);
        QCOMPARE(boxes.shown().size(), std::size_t(1)); // the progress box, and no message of its own
        vz::table::closeAll();
        QCOMPARE(fs::file_size(data / "SEMPRE06.DBF"), std::uintmax_t(4)); // left for the operator to see to
    }
};

QTEST_MAIN(TestMainRoutine)
#include "tst_main_routine.moc"
