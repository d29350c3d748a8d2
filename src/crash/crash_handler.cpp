#include "crash/crash_handler.h"

#include "platform/table/table_error.h"
#include "crash/call_stack.h"
#include "crash/crash_dialog.h"
#include "crash/crash_log_file.h"
#include "crash/crash_text.h"
#include "crash/machine_facts.h"
#include "crash/signal_stack_levels.h"
#include "crash/table_error_report.h"
#include "platform/os/worker_thread.h"

#include <QApplication>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cxxabi.h>
#include <execinfo.h>
#include <thread>
#include <typeinfo>
#include <unistd.h>

namespace vz::crash {

namespace {

// Set by the first report; a second error meanwhile ends the program at once.
std::atomic<bool> handling{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void writeAll(int file, const std::string& text) { writeFully(file, text.data(), text.size()); }

constexpr char kEndOfFile = 26;

// Everything the signal handler writes that can be known before the signal.
struct SignalReport {
    std::string head;
    std::string stackHeading;
    std::string tail;
    std::string noFreeLog;
    std::string notWritten; // followed by the folder, ": " and the reason
    long utcOffset = 0;
    struct Signal {
        int number;
        const char* name;
        const char* description;
        std::string line;
    };
    std::vector<Signal> fatalSignals{{SIGSEGV, "SIGSEGV", "Acesso invalido a memoria", {}},
                                {SIGBUS, "SIGBUS", "Erro de barramento", {}},
                                {SIGABRT, "SIGABRT", "Programa abortado", {}},
                                {SIGFPE, "SIGFPE", "Erro de ponto flutuante", {}}};
};

SignalReport* prepared = nullptr;

// Tells on standard error why no log was written: every name taken, or the folder's refusal.
void tellNoLog(int error)
{
    if (error == EEXIST) {
        writeAll(STDERR_FILENO, prepared->noFreeLog);
        return;
    }
    writeAll(STDERR_FILENO, prepared->notWritten);
    char folder[4096];
    writeFully(STDERR_FILENO, folder, workingFolderName(folder, sizeof folder));
    writeFully(STDERR_FILENO, ": ", 2);
    const char* reason = folderRefusalReason(error);
    std::size_t length = 0;
    while (reason[length])
        ++length;
    writeFully(STDERR_FILENO, reason, length);
    writeFully(STDERR_FILENO, ".\n", 2);
}

[[noreturn]] void endAfterGrace(int) { _exit(1); }

// Only calls safe in a signal handler (write, open, readlink, and the new
// process that names the levels) on what was prepared: nothing that
// allocates or takes a lock. An alarm ends the process should a write hang.
void onFatalSignal(int number)
{
    if (handling.exchange(true))
        _exit(1);
    struct sigaction grace {};
    grace.sa_handler = endAfterGrace;
    sigaction(SIGALRM, &grace, nullptr);
    constexpr unsigned kGraceSeconds = 10;
    alarm(kGraceSeconds);

    void* frames[kMaxStackLevels + 2];
    const int count = backtrace(frames, kMaxStackLevels + 2);
    char name[kCrashLogNameSize];
    const int file = claimCrashLog(name);
    if (file < 0) {
        tellNoLog(errno);
        _exit(1);
    }
    writeAll(file, prepared->head);
    char when[64];
    writeFully(file, when, formatWhenLine(when, time(nullptr) + prepared->utcOffset));
    for (const SignalReport::Signal& fatal : prepared->fatalSignals)
        if (fatal.number == number)
            writeAll(file, fatal.line);
    writeAll(file, prepared->stackHeading);
    // Left out: this handler and the system's signal return; the next level
    // is the instruction the signal stopped.
    if (count > 2)
        writeSignalStackLevels(file, frames + 2, count - 2);
    writeAll(file, prepared->tail);
    writeFully(file, &kEndOfFile, 1);
    close(file);
    _exit(1);
}

void prepareSignalReport()
{
    prepared = new SignalReport;
    prepared->head = reportHead();
    prepared->stackHeading = stackHeading();
    prepared->tail = reportTail(ReportDepth::FixedOnly);
    prepared->noFreeLog = kNoFreeCrashLog.toStdString() + "\n";
    prepared->notWritten = kCrashLogNotWritten.section(QStringLiteral("%1"), 0, 0).toStdString();
    prepared->utcOffset = static_cast<long>(localNow() - std::time(nullptr));
    for (SignalReport::Signal& fatal : prepared->fatalSignals)
        fatal.line = descriptionLine({0, 2, fatal.name, fatal.number, fatal.description, {}, {}, {}});
    prepareSignalStackLevels();
    // backtrace() loads its unwinder on first use: not inside a signal handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
}

void installSignalHandlers()
{
    // The first thread's own signal stack, so that a stack overflow is
    // reported too; the threads the program starts get theirs (WorkerThread).
    static const os::SignalStack firstThreadStack;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const SignalReport::Signal& fatal : prepared->fatalSignals)
        sigaction(fatal.number, &action, nullptr);
}

} // namespace

void ERRORSYS()
{
    if (prepared)
        return;
    prepareSignalReport();
    installSignalHandlers();
    std::set_terminate([] { ERRORDIALOG(std::current_exception()); });
}

CrashError crashErrorOf(const std::exception_ptr& failure)
{
    CrashError error;
    if (!failure) {
        error.description = "Fim do programa sem erro conhecido";
        return error;
    }
    // The type of the exception being handled names the failing part.
    const auto typeOfCaught = [] {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? demangled(type->name()) : std::string();
    };
    try {
        std::rethrow_exception(failure);
    } catch (const table::TableError& tableError) {
        error.subsystem = typeOfCaught();
        error.description = tableErrorDescription(tableError);
        error.filename = tableError.file().string();
    } catch (const std::exception& other) {
        error.subsystem = typeOfCaught();
        error.description = other.what();
    } catch (...) {
        error.subsystem = typeOfCaught();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const os::RaisedError& own) {
        error.args = own.arguments();
    } catch (...) {
    }
    return error;
}

namespace {

// The dialog and the end of the program, on the GUI thread.
[[noreturn]] void showAndEnd(const std::string& errorLine, const QString& logName, const std::vector<std::string>& stack,
                             const QString& refusal)
{
    try {
        QStringList levels;
        for (const std::string& level : stack)
            levels << QString::fromStdString(level);
        showCrashDialog(QString::fromStdString(errorLine), logName, levels, refusal);
        closeTablesAfterError();
    } catch (...) {
        // Nothing more to tell: the program ends as it would have.
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

// How long a thread that met an error waits for the GUI thread to take the
// dialog over. A GUI thread that is waiting for that very thread never will:
// the program then ends with its log written and no dialog.
constexpr auto kGuiThreadWait = std::chrono::seconds(3);

// Off the GUI thread no window may be made: the dialog is handed to the GUI
// thread, and this thread waits for the end of the program.
[[noreturn]] void handToGuiThread(const std::string& errorLine, const QString& logName,
                                  const std::vector<std::string>& stack, const QString& refusal)
{
    static std::atomic<bool> taken{false};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] {
            taken = true;
            showAndEnd(errorLine, logName, stack, refusal);
        },
        Qt::QueuedConnection);
    const auto deadline = std::chrono::steady_clock::now() + kGuiThreadWait;
    while (!taken && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!taken) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// `raised`: where the error was raised, when known; else the stack of the
// handler's caller.
[[noreturn]] void endWithReport(const CrashError& error, const os::RaisedStack& raised)
{
    if (handling.exchange(true))
        std::_Exit(1);
    try {
        // Left out: this routine and ERRORDIALOG, which called it.
        const std::vector<std::string> stack = raised.count > 0 ? callStack(raised) : callStack(2);
        const std::string report = reportText(error, stack);
        char name[kCrashLogNameSize];
        const int file = claimCrashLog(name);
        const int refused = file < 0 ? errno : 0;
        QString logName;
        if (file >= 0) {
            writeAll(file, report);
            writeFully(file, &kEndOfFile, 1);
            close(file);
            logName = QString::fromLatin1(name);
        }
        const QString refusal = file < 0 ? crashLogRefusal(refused) : QString();
        const auto* gui = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!gui) {
            if (file < 0)
                writeAll(STDERR_FILENO, refusal.toStdString() + "\n");
        } else if (QThread::currentThread() == gui->thread()) {
            showAndEnd(ERRORMESSAGE(error), logName, stack, refusal);
        } else {
            handToGuiThread(ERRORMESSAGE(error), logName, stack, refusal);
        }
        closeTablesAfterError();
    } catch (...) {
        // Nothing more to tell: the program ends as it would have.
    }
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

void ERRORDIALOG(const CrashError& error) { endWithReport(error, {}); }

void ERRORDIALOG(const std::exception_ptr& failure)
{
    endWithReport(crashErrorOf(failure), os::raisedStackOf(failure));
}

} // namespace vz::crash
