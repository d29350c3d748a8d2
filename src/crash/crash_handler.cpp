#include "crash/crash_handler.h"

#include "platform/table/table_error.h"
#include "crash/call_stack.h"
#include "crash/crash_dialog.h"
#include "crash/crash_log_file.h"
#include "crash/crash_text.h"
#include "crash/machine_facts.h"
#include "crash/table_error_report.h"

#include <QApplication>
#include <QStringList>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cxxabi.h>
#include <execinfo.h>
#include <link.h>
#include <typeinfo>
#include <unistd.h>

namespace vz::shell {

namespace {

// Set by the first report; a second error meanwhile ends the program at once.
std::atomic<bool> handling{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void writeAll(int file, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(file, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeAll(int file, const std::string& text) { writeAll(file, text.data(), text.size()); }

constexpr char kEndOfFile = 26;

// Everything the signal handler writes that can be known before the signal.
struct SignalReport {
    std::string head;
    std::string stackHeading;
    std::string tail;
    std::string noFreeLog;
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
    // The program and its libraries, to place a stack address in its file.
    struct Module {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        std::uintptr_t loadBias = 0; // what addr2line wants subtracted
        std::string name;
    };
    std::vector<Module> modules;
};

SignalReport* prepared = nullptr;

int addModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto& modules = *static_cast<std::vector<SignalReport::Module>*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        const std::string path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : machineFacts().programPath;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        modules.push_back({start, start + header.p_memsz, info->dlpi_addr, path.substr(path.find_last_of('/') + 1)});
    }
    return 0;
}

// "0x1a2b" into out; returns its length.
std::size_t formatHex(char* out, std::uintptr_t value)
{
    char digits[2 * sizeof value];
    std::size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value != 0);
    out[0] = '0';
    out[1] = 'x';
    for (std::size_t i = 0; i < count; ++i)
        out[2 + i] = digits[count - 1 - i];
    return count + 2;
}

// One stack level as "   CHAMADA DE file+0x...(0)": the file and the offset
// in it, which the program's debug information turns into a routine and a line.
void writeLevel(int file, void* frame)
{
    const auto address = reinterpret_cast<std::uintptr_t>(frame);
    writeAll(file, kCallPrefix, sizeof "   CHAMADA DE " - 1);
    std::uintptr_t shown = address;
    for (const SignalReport::Module& module : prepared->modules)
        if (address >= module.start && address < module.end) {
            writeAll(file, module.name.data(), module.name.size());
            writeAll(file, "+", 1);
            shown = address - module.loadBias;
            break;
        }
    char hex[2 + 2 * sizeof address];
    writeAll(file, hex, formatHex(hex, shown));
    writeAll(file, "(0)\r\n", 5);
}

[[noreturn]] void endAfterGrace(int) { _exit(1); }

// Only write(2), open(2) and arithmetic on what was prepared: nothing that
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
        writeAll(STDERR_FILENO, prepared->noFreeLog);
        _exit(1);
    }
    writeAll(file, prepared->head);
    char when[64];
    writeAll(file, when, formatWhenLine(when, time(nullptr) + prepared->utcOffset));
    for (const SignalReport::Signal& fatal : prepared->fatalSignals)
        if (fatal.number == number)
            writeAll(file, fatal.line);
    writeAll(file, prepared->stackHeading);
    // Left out: this handler and the system's signal return.
    for (int i = 2; i < count; ++i)
        writeLevel(file, frames[i]);
    writeAll(file, prepared->tail);
    writeAll(file, &kEndOfFile, 1);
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
    prepared->utcOffset = static_cast<long>(localNow() - std::time(nullptr));
    for (SignalReport::Signal& fatal : prepared->fatalSignals)
        fatal.line = descriptionLine({0, 2, fatal.name, fatal.number, fatal.description, {}, {}});
    dl_iterate_phdr(addModule, &prepared->modules);
    // backtrace() loads its unwinder on first use: not inside a signal handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
}

void installSignalHandlers()
{
    // Its own stack, so that a stack overflow is reported too.
    constexpr std::size_t kSignalStack = 64 * 1024;
    stack_t alternate{};
    alternate.ss_sp = new char[kSignalStack];
    alternate.ss_size = kSignalStack;
    sigaltstack(&alternate, nullptr);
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
        error.description = tableError.what();
        error.filename = tableError.file().string();
    } catch (const std::exception& other) {
        error.subsystem = typeOfCaught();
        error.description = other.what();
    } catch (...) {
        error.subsystem = typeOfCaught();
    }
    return error;
}

namespace {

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
        QString logName;
        if (file >= 0) {
            writeAll(file, report);
            writeAll(file, &kEndOfFile, 1);
            close(file);
            logName = QString::fromLatin1(name);
        }
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStringList levels;
            for (const std::string& level : stack)
                levels << QString::fromStdString(level);
            showCrashDialog(QString::fromStdString(ERRORMESSAGE(error)), logName, levels);
        } else if (logName.isEmpty()) {
            writeAll(STDERR_FILENO, kNoFreeCrashLog.toStdString() + "\n");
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

} // namespace vz::shell
