// The crash handler in whole processes: this program runs itself again as a
// child (VZ_CRASH_CHILD names what the child does) in a fresh working folder,
// and the test reads the child's exit code, its output and the logs it left.
#include "shell/crash_dialog.h"
#include "shell/crash_handler.h"
#include "shell/features.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/dialog_driver.h"
#include "support/other_station.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using namespace vz;

constexpr const char* kMode = "VZ_CRASH_CHILD";
// A child waits for this file before it crashes, so that two crash together.
constexpr const char* kGoFile = "go";
const QString kSupportEmail = QStringLiteral("ajuda@teste.example");
const QString kSupportPhone = QStringLiteral("(21) 0000-1111");
// A setting the log must never show.
const QString kSecret = QStringLiteral("segredo-do-ftp-123");

void say(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Tells what the crash dialog shows, then leaves it by "&Sair".
void answerCrashDialog(QWidget& dialog)
{
    say(QStringLiteral("title: ") + dialog.windowTitle());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        say(QStringLiteral("label: ") + label->text());
    for (const QListWidget* list : dialog.findChildren<QListWidget*>()) {
        say(QStringLiteral("stack lines: ") + QString::number(list->count()));
        say(QStringLiteral("stack row: ") + QString::number(list->currentRow()));
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("&Sair")), Qt::LeftButton);
}

// A button of a running dialog whose action throws.
int throwInEventHandler()
{
    table::create("CAIXA.DBF", {{"VALOR", 'N', 10, 2}});
    if (!table::use("CAIXA.DBF", "cai", table::OpenMode::Shared))
        return 3;
    test::DialogDriver driver;
    driver.when(QStringLiteral("CRASHES"), [](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Falhar")), Qt::LeftButton);
    });
    driver.when(shell::kCrashDialogTitle, answerCrashDialog);
    shell::registerFeature("CRASHES", shell::Routine([] {
        gui::TDialog dialog(QStringLiteral("Falha"), 200, 100, nullptr, QStringLiteral("CRASHES"));
        new gui::TButton(&dialog, QStringLiteral("Falhar"), [] { throw std::runtime_error("valor de tipo errado"); });
        dialog.Activate();
    }));
    shell::runFeature("CRASHES");
    say(QStringLiteral("went on after the failure"));
    return 0;
}

int dereferenceNull()
{
    while (!QFile::exists(QString::fromLatin1(kGoFile)) && qEnvironmentVariableIsSet("VZ_CRASH_WAIT"))
        QThread::msleep(1);
    volatile int* nothing = nullptr;
    *nothing = 1;
    return 0;
}

// The refused open and append of a table another station holds.
int refusedOpenAndAppend()
{
    shell::registerFeature("OPENS", shell::Routine([] {
        const auto answer = [](bool granted) {
            return QString::fromLatin1(granted ? "granted" : "refused") + (table::netErr() ? " NETERR" : "");
        };
        table::setNetErr(false);
        const bool opened = table::use("HELD.DBF", "hel", table::OpenMode::Shared) != nullptr;
        say(QStringLiteral("held open: ") + answer(opened));
        table::setNetErr(false);
        table::WorkArea* locked = table::use("LOCKED.DBF", "loc", table::OpenMode::Shared);
        const bool appended = locked && locked->append();
        say(QStringLiteral("append: ") + answer(appended));
    }));
    shell::runFeature("OPENS");
    say(QStringLiteral("went on"));
    return 0;
}

int tableErrorInFeature()
{
    gui::BoxScript boxes;
    shell::registerFeature("DAMAGED", shell::Routine([] {
        throw table::TableError(table::TableError::Kind::Corrupt, "bad page", fs::current_path() / "LIVCAIXA.CDX");
    }));
    shell::runFeature("DAMAGED");
    for (const gui::ShownBox& box : boxes.shown())
        say(QStringLiteral("box: ") + box.title + QStringLiteral(" | ") + box.text);
    say(QStringLiteral("went on"));
    return 0;
}

int runChild(const QByteArray& mode)
{
    shell::ERRORSYS();
    if (mode == "event")
        return throwInEventHandler();
    if (mode == "null")
        return dereferenceNull();
    if (mode == "silent")
        return refusedOpenAndAppend();
    if (mode == "tableerror")
        return tableErrorInFeature();
    return 2;
}

struct ChildEnd {
    int exitCode = -1;
    bool crashed = true; // ended by a signal
    QString output;
};

class Child {
public:
    Child(const char* mode, const fs::path& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kMode), QString::fromLatin1(mode));
        env.insert(QStringLiteral("VAZEZAR_SUPPORT_EMAIL"), kSupportEmail);
        env.insert(QStringLiteral("VAZEZAR_SUPPORT_PHONE"), kSupportPhone);
        env.insert(QStringLiteral("VAZEZAR_FTP_ANONYMOUS_PASSWORD"), kSecret);
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(), {});
    }
    ChildEnd end()
    {
        process_.waitForFinished(120000);
        return {process_.exitCode(), process_.exitStatus() == QProcess::CrashExit,
                QString::fromUtf8(process_.readAllStandardOutput())};
    }

private:
    QProcess process_;
};

QStringList crashLogs(const fs::path& folder)
{
    return QDir(QString::fromStdString(folder.string()))
        .entryList({QStringLiteral("Err_*.Log")}, QDir::Files, QDir::Name);
}

QByteArray readLog(const fs::path& folder, const QString& name)
{
    QFile file(QString::fromStdString((folder / name.toStdString()).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the log is whole: every line ended by CR LF, the end-of-file byte
// last, and every section's heading line in its order.
QString incompleteness(const QByteArray& log)
{
    if (!log.endsWith("\r\n\x1a"))
        return QStringLiteral("does not end with CR LF and byte 26");
    const QByteArray body = log.chopped(1);
    if (body.count('\n') != body.count("\r\n"))
        return QStringLiteral("a line ends without CR");
    const char* headings[] = {
        "Aplicacao\r\n==========\r\n",
        "   Nome e Caminho: /",
        "   Tamanho: ",
        "   Maximo de arquivos abertos: ( SetHandleCount() ) ",
        "   Ocorreu erro em: ",
        "   Descricao: Erro ",
        "\r\n\r\nChamadas ao Stack \r\n================= \r\n   CHAMADA DE ",
        "\r\n\r\nSistema\r\n=======\r\n   CPU : ",
        "   Memoria: ",
        "   Recursos do  sistema: % 90\r\n        GDI            : % 90\r\n        Utilizador     : % 90\r\n\r\n",
        "   Versao de Windows e MSDOS: ",
        "   Aplicacoes em Execucao : ",
        "\r\n\r\nVariaveis em uso\r\n================\r\n   Funcao        Tipo   Valor\r\n",
        "\r\n\r\nRDDs\r\n====\r\n   ",
        "\r\n\r\nBases em uso\r\n=============",
        "\r\n\r\nClasses em uso:\r\n===============",
        "\r\n\r\nAnalises de Memoria\r\n===================\r\n   Memoria estatica:\r\n",
        "      Valor Actual: ",
        "      Valor Maximo: ",
    };
    qsizetype at = 0;
    for (const char* heading : headings) {
        const qsizetype found = log.indexOf(heading, at);
        if (found < 0)
            return QStringLiteral("missing or out of order: ") + QString::fromLatin1(heading);
        at = found + qsizetype(std::strlen(heading));
    }
    return {};
}

} // namespace

class TestCrashHandler : public QObject {
    Q_OBJECT

private slots:
    void exceptionInEventHandlerEndsInLogAndDialog()
    {
        test::TempFolder folder;
        const ChildEnd end = Child("event", folder.path()).end();
        QVERIFY(!end.crashed);
        QCOMPARE(end.exitCode, 1);
        QVERIFY2(!end.output.contains(QStringLiteral("went on")), qPrintable(end.output));
        QCOMPARE(crashLogs(folder.path()), QStringList{QStringLiteral("Err_0001.Log")});
        const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
        QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log) + QLatin1Char('\n') + log));
        QVERIFY(log.contains("   Descricao: Erro std::runtime_error/\?\?\?  valor de tipo errado\r\n"));
        // The call stack names the routines, the feature's guard among them.
        QVERIFY2(log.contains("   CHAMADA DE vz::shell::runFeature("), log.constData());
        // The table the feature had open, selected.
        QVERIFY2(log.contains("  1: => CAI            "), log.constData());
        QVERIFY(!log.contains(kSecret.toUtf8()));

        // The dialog told the error, the log, the stack and the contacts.
        QVERIFY2(end.output.contains(QStringLiteral("title: Ocorreu um Erro no Aplicativo")), qPrintable(end.output));
        for (const QString& label :
             {QStringLiteral("   Descricao: Erro std::runtime_error/\?\?\?  valor de tipo errado"),
              QStringLiteral("Arquivo Gerado Err_0001.Log"), QStringLiteral("Favor contacte a Quarmivente e Informe o Erro !! "),
              QStringLiteral("Ou nos Envie por E-Mail o arquivo Gerado !! "), QStringLiteral("Email:   ") + kSupportEmail,
              QStringLiteral("Telefone:") + kSupportPhone})
            QVERIFY2(end.output.contains(QStringLiteral("label: ") + label + QLatin1Char('\n')), qPrintable(label));
        QVERIFY(end.output.contains(QStringLiteral("stack row: 0")));
        QVERIFY(!end.output.contains(QStringLiteral("stack lines: 0\n")));
    }

    void nullDereferenceEndsInLog()
    {
        test::TempFolder folder;
        const ChildEnd end = Child("null", folder.path()).end();
        QVERIFY(!end.crashed);
        QCOMPARE(end.exitCode, 1);
        QCOMPARE(crashLogs(folder.path()), QStringList{QStringLiteral("Err_0001.Log")});
        const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
        QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log) + QLatin1Char('\n') + log));
        QVERIFY(log.contains("   Descricao: Erro SIGSEGV/11  Acesso invalido a memoria\r\n"));
        // The faulting level first: in this program's file, where addr2line finds its line.
        const QByteArray firstLevel = "Chamadas ao Stack \r\n================= \r\n   CHAMADA DE test_shell_tst_crash_handler+0x";
        QVERIFY2(log.contains(firstLevel), log.constData());
        QVERIFY(!log.contains(kSecret.toUtf8()));
    }

    void twoCrashesAtOnceGetTwoLogs()
    {
        test::TempFolder folder;
        qputenv("VZ_CRASH_WAIT", "1");
        Child first("null", folder.path());
        Child second("null", folder.path());
        qunsetenv("VZ_CRASH_WAIT");
        QThread::msleep(300);
        QFile(QString::fromStdString(folder.file(kGoFile).string())).open(QIODevice::WriteOnly);
        const ChildEnd firstEnd = first.end();
        const ChildEnd secondEnd = second.end();
        QCOMPARE(firstEnd.exitCode, 1);
        QCOMPARE(secondEnd.exitCode, 1);
        QCOMPARE(crashLogs(folder.path()), (QStringList{QStringLiteral("Err_0001.Log"), QStringLiteral("Err_0002.Log")}));
        for (const QString& name : crashLogs(folder.path()))
            QVERIFY(incompleteness(readLog(folder.path(), name)).isEmpty());
    }

    void refusedOpenAndAppendStaySilent()
    {
        test::TempFolder folder;
        table::create(folder.file("HELD.DBF"), {{"NOME", 'C', 5, 0}});
        table::create(folder.file("LOCKED.DBF"), {{"NOME", 'C', 5, 0}});
        test::OtherStation holder(folder.file("HELD.DBF"), table::OpenMode::Exclusive);
        test::OtherStation locker(folder.file("LOCKED.DBF"), table::OpenMode::Shared,
                                  [](table::WorkArea& area) { return area.flock(); });
        QVERIFY(holder.granted());
        QVERIFY(locker.granted());
        const ChildEnd end = Child("silent", folder.path()).end();
        QVERIFY(!end.crashed);
        QCOMPARE(end.exitCode, 0);
        QCOMPARE(end.output, QStringLiteral("held open: refused NETERR\nappend: refused NETERR\nwent on\n"));
        QVERIFY(crashLogs(folder.path()).isEmpty());
    }

    void tableErrorInFeatureKeepsItsMessage()
    {
        test::TempFolder folder;
        const ChildEnd end = Child("tableerror", folder.path()).end();
        QVERIFY(!end.crashed);
        QCOMPARE(end.exitCode, 0);
        QVERIFY2(end.output.startsWith(QStringLiteral("box: Atenção | O índice do arquivo ")), qPrintable(end.output));
        QVERIFY(end.output.contains(QStringLiteral("Use \"Reorganizar\" para refazê-lo.\nwent on\n")));
        QVERIFY(crashLogs(folder.path()).isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray mode = qgetenv(kMode);
    if (!mode.isEmpty())
        return runChild(mode);
    TestCrashHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_handler.moc"
