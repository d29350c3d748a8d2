// The operator's message for each kind of table error, and the guard around a
// feature: the message, every table closed, the call back as if it had ended.
#include "crash/table_error_report.h"

#include "platform/gui/boxscript.h"
#include "crash/crash_dialog.h"
#include "support/dialog_driver.h"
#include "platform/table/engine.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace vz::crash {
namespace {

namespace fs = std::filesystem;
using table::TableError;
using Kind = table::TableError::Kind;

// Each test gets its own temporary drive, published through VAZEZAR_DRIVE, so messages show files
// relative to it: drive/DUDUD/CONTAS.DBF appears as \DUDUD\CONTAS.DBF. drive must be declared
// before driveSetting, because members are built in declaration order and driveSetting reads
// drive.path().
class TableErrorReport : public ::testing::Test {
protected:
    test::TempFolder drive;
    test::ScopedEnv driveSetting{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive.path().string())};
    // Collects each message box the code under test shows, read back through shown().
    gui::BoxScript boxes;

    fs::path inData(const std::string& file) const { return drive.path() / "DUDUD" / file; }
};

TEST_F(TableErrorReport, NamesTheFileAndWhatToDo)
{
    struct Case {
        Kind kind;
        fs::path file;
        QString expected;
    };
    // An index (.CDX) is reported under its table's name with .DBF, keeping the stem's case
    // ("livcaixa.cdx" becomes "livcaixa.DBF"). An index in a company folder such as EMP01 points
    // to "Reorganizar"; one at the top of DUDUD says to leave and enter again. An empty path gives
    // a generic message, and a path outside the drive is shown as given.
    const Case cases[] = {
        {Kind::Corrupt, inData("EMP01/LIVCAIXA.CDX"),
         QStringLiteral("O índice do arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF está danificado. Use \"Reorganizar\" "
                        "para refazê-lo.")},
        {Kind::Corrupt, inData("EMP01/livcaixa.cdx"),
         QStringLiteral("O índice do arquivo \\DUDUD\\EMP01\\livcaixa.DBF está danificado. Use \"Reorganizar\" "
                        "para refazê-lo.")},
        {Kind::Corrupt, inData("CONTAS.CDX"),
         QStringLiteral("O índice do arquivo \\DUDUD\\CONTAS.DBF está danificado. Saia do sistema e entre "
                        "novamente para refazê-lo.")},
        {Kind::Corrupt, inData("SEMPRE06.DBF"),
         QStringLiteral("O arquivo \\DUDUD\\SEMPRE06.DBF está danificado e não pode ser lido.")},
        {Kind::Busy, inData("EMP01/LIVCAIXA.CDX"),
         QStringLiteral("O índice do arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF está bloqueado por outra estação. "
                        "Tente novamente.")},
        {Kind::Busy, inData("HISTORIC.DBF"),
         QStringLiteral("O arquivo \\DUDUD\\HISTORIC.DBF está bloqueado por outra estação. Tente novamente.")},
        {Kind::NotFound, inData("CONTAS.DBF"), QStringLiteral("O arquivo \\DUDUD\\CONTAS.DBF não foi encontrado.")},
        {Kind::Io, inData("EMP01/LIVCAIXA.DBF"),
         QStringLiteral("Erro de leitura ou gravação no arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF.")},
        {Kind::Usage, inData("CONTAS.DBF"), QStringLiteral("Operação não permitida no arquivo \\DUDUD\\CONTAS.DBF.")},
        {Kind::Corrupt, {}, QStringLiteral("O arquivo de dados está danificado e não pode ser lido.")},
        {Kind::Corrupt, "/elsewhere/X.DBF", QStringLiteral("O arquivo /elsewhere/X.DBF está danificado e não pode ser lido.")},
    };
    // "engine text" appears in none of the expected messages, so the message comes from the kind
    // and the file alone; the file labels a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(tableErrorText(TableError(c.kind, "engine text", c.file)), c.expected) << c.file;
}

TEST_F(TableErrorReport, StartUpMessageSaysTheProgramEnds)
{
    // Both calls show a Stop box titled "Atenção", in call order; only ProgramEnds adds a second
    // row after CRLF saying the system will end.
    reportTableError(TableError(Kind::Corrupt, "x", inData("SEMPRE06.DBF")), AfterError::ProgramEnds);
    reportTableError(TableError(Kind::Corrupt, "x", inData("SEMPRE06.DBF")), AfterError::GoOn);

    const QString text = QStringLiteral("O arquivo \\DUDUD\\SEMPRE06.DBF está danificado e não pode ser lido.");
    EXPECT_EQ(boxes.shown(),
              std::vector<gui::ShownBox>({{gui::BoxKind::Stop, text + "\r\nO sistema será finalizado.", "Atenção"},
                                          {gui::BoxKind::Stop, text, "Atenção"}}));
}

TEST_F(TableErrorReport, GuardShowsTheErrorAndClosesTheFeaturesTables)
{
    const fs::path dbf = drive.file("T.DBF");
    table::create(dbf, {{"CODIGO", 'C', 3, 0}});
    bool reachedTheEnd = false;

    // runGuarded returns false when the feature was cut short by a table error; here the feature
    // throws after appending a record and filling its field.
    const bool ended = runGuarded([&] {
        table::WorkArea* area = table::use(dbf, "T", table::OpenMode::Shared);
        ASSERT_TRUE(area);
        ASSERT_TRUE(area->append()); // a record locked and written half-way
        area->put("CODIGO", table::Value("001"));
        // Busy is contention, which the guard reports with a message box rather than the crash
        // report.
        throw TableError(Kind::Busy, "index locked by another process", drive.file("T.CDX"));
        // Never runs; the flag checks that the guard does not resume the feature after the throw.
        reachedTheEnd = true;
    });

    EXPECT_FALSE(ended);
    EXPECT_FALSE(reachedTheEnd);
    // The guard closed the work area the feature opened, so alias "T" no longer resolves.
    EXPECT_EQ(table::area("T"), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, gui::BoxKind::Stop);
    // Closed, not lost: the record that was being written reached the table.
    table::WorkArea* again = table::use(dbf, "T", table::OpenMode::Exclusive);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->lastRec(), 1u);
    again->goTo(1);
    EXPECT_EQ(again->get("CODIGO").bytes(), "001");
    table::closeAll();
}

// Any other failure, a table error other than contention among them, is not
// the operator's to mend: it ends in the crash report, whose dialog is left
// by "&Sair", and the program ends with code 1. Here a book whose own index
// key names a field the table lacks (a foreign file put in the book's place):
// the log tells which table is damaged.
TEST_F(TableErrorReport, GuardSendsOtherErrorsToTheCrashReport)
{
    // A feature that returns normally makes runGuarded return true and shows no box.
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_TRUE(boxes.shown().empty());

    fs::create_directories(inData("EMP01"));
    const fs::path book = inData("EMP01/LIVCAIXA.DBF");
    const fs::path index = inData("EMP01/LIVCAIXA.CDX");
    // The book is first made with a DATAMOV field and an index keyed on it. The index is then set
    // aside while the book is made again with only NOME, and put back, so its key names a field
    // the table lacks.
    table::create(book, {{"DATAMOV", 'D', 8, 0}});
    table::use(book, "B", table::OpenMode::Exclusive)->ordCreate({}, "livcai1", "datamov");
    table::closeAll();
    fs::rename(index, drive.file("KEPT.CDX"));
    table::create(book, {{"NOME", 'C', 10, 0}});
    fs::rename(drive.file("KEPT.CDX"), index);

    struct Case {
        std::function<void()> failing;
        std::string description;
    };
    const Case cases[] = {
        {[] { throw std::logic_error("not a table error"); }, "Erro std::logic_error/???  not a table error"},
        {[&] { table::use(book, "cai", table::OpenMode::Shared); },
         "Erro vz::io::FileError/???  O arquivo \\DUDUD\\EMP01\\LIVCAIXA.DBF está danificado e não pode ser lido ("},
    };
    // The crash log is written in the working folder, so the test moves there to read Err_0001.Log
    // from the drive.
    test::ScopedWorkingFolder inDrive(drive.path());
    for (const Case& c : cases) {
        // Removing the last case's log keeps a stale file from satisfying the check for this case.
        fs::remove(drive.path() / "Err_0001.Log");
        // EXPECT_EXIT runs the block in a child process. The driver clicks "&Sair" once the crash
        // dialog appears, and the child must then exit with code 1.
        EXPECT_EXIT(
            {
                test::DialogDriver driver;
                driver.when(kCrashDialogTitle, [](QWidget& dialog) {
                    dialog.findChild<QPushButton*>(QStringLiteral("&Sair"))->click();
                });
                runGuarded(c.failing);
            },
            ::testing::ExitedWithCode(1), "");
        std::ifstream log(drive.path() / "Err_0001.Log", std::ios::binary);
        // The log is read as raw bytes; on a failure its first 800 characters are printed.
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("   Descricao: " + c.description), std::string::npos) << text.substr(0, 800);
    }
}

} // namespace
} // namespace vz::crash
