// The crash handler in whole processes: this program runs itself again as a
// child (VZ_CRASH_CHILD names what the child does) in a fresh working folder,
// and the test reads the child's exit code, its output and the logs it left.
#include "crash/crash_dialog.h"
#include "crash/crash_handler.h"
#include "shell/features.h"
#include "crash_site_helper.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/os/worker_thread.h"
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
#include <limits>
#include <filesystem>
#include <stdexcept>
#include <thread>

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
    say(QStringLiteral("made on the GUI thread: ") + (dialog.thread() == qApp->thread() ? QStringLiteral("yes") : QStringLiteral("no")));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        say(QStringLiteral("label: ") + label->text());
    for (const QListWidget* list : dialog.findChildren<QListWidget*>()) {
        say(QStringLiteral("stack lines: ") + QString::number(list->count()));
        say(QStringLiteral("stack row: ") + QString::number(list->currentRow()));
        if (list->count() > 0)
            say(QStringLiteral("stack first: ") + list->item(0)->text());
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
    driver.when(crash::kCrashDialogTitle, answerCrashDialog);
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

// A feature meets a table error of the kind VZ_TABLE_ERROR names.
int tableErrorInFeature()
{
    gui::BoxScript boxes;
    test::DialogDriver driver;
    driver.when(crash::kCrashDialogTitle, answerCrashDialog);
    shell::registerFeature("DAMAGED", shell::Routine([] {
        const QByteArray kind = qgetenv("VZ_TABLE_ERROR");
        using Kind = table::TableError::Kind;
        throw table::TableError(kind == "busy" ? Kind::Busy : kind == "missing" ? Kind::NotFound : Kind::Corrupt,
                                "bad page", fs::current_path() / "LIVCAIXA.CDX");
    }));
    shell::runFeature("DAMAGED");
    for (const gui::ShownBox& box : boxes.shown())
        say(QStringLiteral("box: ") + box.title + QStringLiteral(" | ") + box.text);
    say(QStringLiteral("went on"));
    return 0;
}

// A worker thread whose error escapes it while the first thread waits for it:
// in join, or running its events as the preview's printing does.
int workerThrows(bool guiThreadRunsEvents)
{
    test::DialogDriver driver;
    driver.when(crash::kCrashDialogTitle, answerCrashDialog);
    std::thread worker([] {
        QThread::msleep(100);
        throw std::runtime_error("falha na linha de execucao");
    });
    if (guiThreadRunsEvents)
        while (true)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    say(QStringLiteral("went on"));
    return 0;
}

// Endless calls: the stack runs out.
[[gnu::noinline]] int deeper(int depth)
{
    volatile char room[256];
    room[0] = static_cast<char>(depth);
    return depth == std::numeric_limits<int>::max() ? 0 : deeper(depth + 1) + room[0];
}

int workerOverflows()
{
    os::WorkerThread worker([] { say(QString::number(deeper(0))); });
    worker.join();
    say(QStringLiteral("went on"));
    return 0;
}

// The working folder is gone when the error comes: no log can be written.
int errorInRemovedFolder()
{
    test::DialogDriver driver;
    driver.when(crash::kCrashDialogTitle, answerCrashDialog);
    fs::remove(fs::current_path());
    try {
        throw std::runtime_error("falha sem pasta");
    } catch (...) {
        crash::ERRORDIALOG(std::current_exception());
    }
}

} // namespace

// Routines that raise an error three levels below the code that meets it; each
// tells the line it raises it on or calls the next on.
namespace vz::crash_site {

// Work after each call keeps the calls from becoming jumps that leave no level.
volatile int levels = 0;

void tell(const char* what, int line) { say(QStringLiteral("%1 at %2").arg(QString::fromLatin1(what)).arg(line)); }

[[gnu::noinline]] std::exception_ptr makeInWorker()
{
    tell("raised", __LINE__ + 1);
    return std::make_exception_ptr(table::TableError(table::TableError::Kind::Io, "feito noutra linha de execucao"));
}

[[gnu::noinline]] void raiseThird(Raised kind)
{
    levels = levels + 1;
    switch (kind) {
    case Raised::Library:
        tell("raised", __LINE__ + 1);
        throw std::runtime_error("falha no terceiro nivel");
    case Raised::Own:
        tell("raised", __LINE__ + 1);
        throw table::TableError(table::TableError::Kind::Io, "falha propria no terceiro nivel");
    case Raised::Segv: {
        volatile int* nothing = nullptr;
        tell("raised", __LINE__ + 1);
        *nothing = 1;
        break;
    }
    case Raised::Abort:
        tell("raised", __LINE__ + 1);
        std::abort();
    case Raised::OwnInWorker:
        break;
    }
    std::exception_ptr made;
    std::thread([&made] { made = makeInWorker(); }).join();
    std::rethrow_exception(made);
}

// A routine with a return type, which its level's name leaves out.
template <class T>
[[gnu::noinline]] T* callThird(Raised kind)
{
    tell("third calls", __LINE__ + 1);
    raiseThird(kind);
    levels = levels + 1;
    return nullptr;
}

[[gnu::noinline]] void callSecond(Raised kind)
{
    tell("second calls", __LINE__ + 1);
    passOn(callThird<int>, kind);
    levels = levels + 1;
}

} // namespace vz::crash_site

namespace {

// A button of a dialog raises the error: the failure is held until the
// dialog's loop has ended and meets the handler as in main().
int raiseThreeDeep(crash_site::Raised kind)
{
    test::DialogDriver driver;
    driver.when(QStringLiteral("DEEP"), [](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Falhar")), Qt::LeftButton);
    });
    driver.when(crash::kCrashDialogTitle, answerCrashDialog);
    try {
        gui::TDialog dialog(QStringLiteral("Falha"), 200, 100, nullptr, QStringLiteral("DEEP"));
        new gui::TButton(&dialog, QStringLiteral("Falhar"), [kind] { crash_site::callSecond(kind); });
        dialog.Activate();
    } catch (...) {
        crash::ERRORDIALOG(std::current_exception());
    }
    return 0;
}

int runChild(const QByteArray& mode)
{
    crash::ERRORSYS();
    if (mode == "event")
        return throwInEventHandler();
    if (mode == "null")
        return dereferenceNull();
    if (mode == "silent")
        return refusedOpenAndAppend();
    if (mode == "tableerror")
        return tableErrorInFeature();
    if (mode == "deeplibrary")
        return raiseThreeDeep(crash_site::Raised::Library);
    if (mode == "deepown")
        return raiseThreeDeep(crash_site::Raised::Own);
    if (mode == "deepworker")
        return raiseThreeDeep(crash_site::Raised::OwnInWorker);
    if (mode == "workerwaited")
        return workerThrows(false);
    if (mode == "workerwithevents")
        return workerThrows(true);
    if (mode == "workeroverflow")
        return workerOverflows();
    if (mode == "removedfolder")
        return errorInRemovedFolder();
    if (mode == "deepsegv")
        crash_site::callSecond(crash_site::Raised::Segv);
    if (mode == "deepabort")
        crash_site::callSecond(crash_site::Raised::Abort);
    return 2;
}

struct ChildEnd {
    int exitCode = -1;
    bool crashed = true; // ended by a signal
    QString output;
    bool hung = false;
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
    // A child that has not ended within the time is killed and told as hung.
    ChildEnd end()
    {
        constexpr int kMilliseconds = 60000;
        const bool ended = process_.waitForFinished(kMilliseconds);
        if (!ended) {
            process_.kill();
            process_.waitForFinished();
        }
        return {process_.exitCode(), process_.exitStatus() == QProcess::CrashExit,
                QString::fromUtf8(process_.readAllStandardOutput()), !ended};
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

    // The levels from the routine that raised the error outwards, whether the
    // runtime's throw, the error's own type or a fatal signal took them: each
    // names its routine (no return type, no parameters) and the line in that
    // routine's own source, the call of an inlined routine included.
    void stackStartsWhereTheErrorWasRaised()
    {
        struct Case {
            const char* mode;
            bool raisedFirst; // else after the system library's levels
            bool dialog;
            QStringList levels; // "routine|what the child tells for its line"
        };
        // The routine inlined from the helper header is a level of its own,
        // with the header's line; its caller shows the line that called it.
        const QStringList threeDeep{QStringLiteral("vz::crash_site::raiseThird|raised"),
                                    QStringLiteral("vz::crash_site::callThird<int>|third calls"),
                                    QStringLiteral("vz::crash_site::passOn|=%1").arg(crash_site::kPassOnCalls),
                                    QStringLiteral("vz::crash_site::callSecond|second calls")};
        const Case cases[] = {
            {"deeplibrary", true, true, threeDeep},
            {"deepown", true, true, threeDeep},
            {"deepworker", true, true, {QStringLiteral("vz::crash_site::makeInWorker|raised")}},
            {"deepsegv", true, false, threeDeep},
            {"deepabort", false, false, threeDeep},
        };
        for (const Case& c : cases) {
            test::TempFolder folder;
            const ChildEnd end = Child(c.mode, folder.path()).end();
            QCOMPARE(end.exitCode, 1);
            const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
            QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log)));
            QByteArrayList expected;
            for (const QString& level : c.levels) {
                QString line = level.section(u'|', 1);
                if (line.startsWith(u'='))
                    line.remove(0, 1);
                else {
                    const QString told = line + QStringLiteral(" at ");
                    const qsizetype at = end.output.indexOf(told);
                    QVERIFY2(at >= 0, qPrintable(end.output));
                    line = end.output.mid(at + told.size()).section(u'\n', 0, 0);
                }
                expected << ("   CHAMADA DE " + level.section(u'|', 0, 0) + QLatin1Char('(') + line + QLatin1Char(')')).toLatin1();
            }
            const QByteArray heading = "Chamadas ao Stack \r\n================= \r\n";
            const qsizetype from = log.indexOf(heading) + heading.size();
            const QByteArrayList levels = log.mid(from, log.indexOf("\r\n\r\n", from) - from).split('\n');
            qsizetype first = 0;
            while (!c.raisedFirst && first < levels.size() && levels[first].chopped(1) != expected.front())
                ++first;
            const QString shown = QString::fromLatin1(c.mode) + QStringLiteral(": ") + QString::fromLatin1(log.left(2000));
            for (qsizetype i = 0; i < expected.size(); ++i)
                QVERIFY2(levels.value(first + i).chopped(1) == expected[i], qPrintable(shown));
            // The dialog's list shows the same levels, the raising one first.
            if (c.dialog)
                QVERIFY2(end.output.contains(QStringLiteral("stack first: ") + QString::fromLatin1(expected.front())),
                         qPrintable(end.output));
        }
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
        // The faulting routine first, named.
        const QByteArray firstLevel = "Chamadas ao Stack \r\n================= \r\n   CHAMADA DE (anonymous namespace)::dereferenceNull(";
        QVERIFY2(log.contains(firstLevel), log.constData());
        QVERIFY(!log.contains(kSecret.toUtf8()));
    }

    // The error of a worker thread ends the program with its log whatever the
    // first thread is doing; the dialog is shown by the first thread when it
    // runs its events, never built on the worker.
    void workerThreadErrorEndsTheProgram()
    {
        for (const char* mode : {"workerwaited", "workerwithevents"}) {
            test::TempFolder folder;
            const ChildEnd end = Child(mode, folder.path()).end();
            QVERIFY2(!end.hung, mode);
            QVERIFY(!end.crashed);
            QCOMPARE(end.exitCode, 1);
            QVERIFY(!end.output.contains(QStringLiteral("went on")));
            const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
            QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log)));
            QVERIFY(log.contains("   Descricao: Erro std::runtime_error/\?\?\?  falha na linha de execucao\r\n"));
            QVERIFY(!end.output.contains(QStringLiteral("made on the GUI thread: no")));
            if (QByteArray(mode) == "workerwithevents")
                QVERIFY2(end.output.contains(QStringLiteral("made on the GUI thread: yes")), qPrintable(end.output));
        }
    }

    void stackOverflowInWorkerThreadEndsInLog()
    {
        test::TempFolder folder;
        const ChildEnd end = Child("workeroverflow", folder.path()).end();
        QVERIFY(!end.crashed);
        QCOMPARE(end.exitCode, 1);
        const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
        QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log)));
        QVERIFY(log.contains("   Descricao: Erro SIGSEGV/11  Acesso invalido a memoria\r\n"));
        QVERIFY2(log.contains("   CHAMADA DE (anonymous namespace)::deeper("), log.left(1500).constData());
    }

    // A working folder that refuses the log: the dialog says so and names it.
    void unwritableFolderIsTold()
    {
        test::TempFolder parent;
        const fs::path folder = parent.path() / "PASTA";
        fs::create_directory(folder);
        const ChildEnd end = Child("removedfolder", folder).end();
        QCOMPARE(end.exitCode, 1);
        const QString told = QStringLiteral("label: O arquivo de erro não pôde ser gravado na pasta ") +
                             QString::fromStdString(folder.string()) + QStringLiteral(": a pasta não existe.\n");
        QVERIFY2(end.output.contains(told), qPrintable(end.output));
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

    // A table error ends in the crash report, the file named and the
    // operator's text kept as the description; an index another station
    // holds past the wait is contention: told in a box, and the program goes on.
    void tableErrorInFeatureEndsInTheReportUnlessHeldElsewhere()
    {
        struct Case {
            const char* kind;
            const char* description;
        };
        const Case cases[] = {
            {"damaged", "O índice do arquivo %1 está danificado. Use \"Reorganizar\" para refazê-lo (bad page): %2"},
            {"missing", "O arquivo %1 não foi encontrado (bad page): %2"},
        };
        for (const Case& c : cases) {
            test::TempFolder folder;
            qputenv("VZ_TABLE_ERROR", c.kind);
            const ChildEnd end = Child("tableerror", folder.path()).end();
            qunsetenv("VZ_TABLE_ERROR");
            QVERIFY(!end.crashed);
            QCOMPARE(end.exitCode, 1);
            QVERIFY2(!end.output.contains(QStringLiteral("box: ")), qPrintable(end.output));
            const QString index = QString::fromStdString((folder.path() / "LIVCAIXA.CDX").string());
            const QString table = QString::fromStdString((folder.path() / "LIVCAIXA.DBF").string());
            const QString line = QStringLiteral("Erro vz::io::FileError/???  ") +
                                 QString::fromUtf8(c.description).arg(QString(c.kind) == "damaged" ? table : index, index);
            const QByteArray log = readLog(folder.path(), QStringLiteral("Err_0001.Log"));
            QVERIFY2(incompleteness(log).isEmpty(), qPrintable(incompleteness(log)));
            QVERIFY2(log.contains("   Descricao: " + line.toUtf8() + "\r\n"), log.left(800).constData());
            QVERIFY2(end.output.contains(QStringLiteral("label:    Descricao: ") + line + QLatin1Char('\n')), qPrintable(end.output));
        }

        test::TempFolder folder;
        qputenv("VZ_TABLE_ERROR", "busy");
        const ChildEnd end = Child("tableerror", folder.path()).end();
        qunsetenv("VZ_TABLE_ERROR");
        QCOMPARE(end.exitCode, 0);
        QVERIFY2(end.output.startsWith(QStringLiteral("box: Atenção | O índice do arquivo ")), qPrintable(end.output));
        QVERIFY(end.output.contains(QStringLiteral("está bloqueado por outra estação. Tente novamente.\nwent on\n")));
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
