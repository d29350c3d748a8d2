// The program itself, started without a graphical session: it says what it
// needs and ends with its own exit code, before Qt would abort it.
#include "support/temp_folder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ProgramStart, WithoutAGraphicalSessionSaysSoAndEnds)
{
    const vz::test::TempFolder drive;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("VAZEZAR_DRIVE"), QString::fromStdString(drive.path().string()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VZ_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(30000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(QString::fromUtf8("sessão gráfica")));
    EXPECT_TRUE(std::filesystem::is_empty(drive.path())); // nothing was made
}

} // namespace
