#pragma once
// The text of a crash log: the error line and the report's sections in their
// fixed order, every line ended by CR LF. The exception path builds the whole
// report at the moment of the error; the fatal-signal handler writes texts
// prepared at start-up around what it can safely learn when the signal comes.
#include "platform/os/raised_stack.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vz::crash {

// What is known of an error (the error record).
struct CrashError {
    int osCode = 0;
    int severity = 2;                  // above 1: an error, else a warning
    std::string subsystem;             // empty: unknown
    std::optional<long long> subCode;
    std::string description;
    std::string filename;
    std::string operation;
    std::optional<os::ErrorArguments> args; // the failing operation's, when it had any
};

// The one-line text of the error.
std::string ERRORMESSAGE(const CrashError& error);

// Sections that read the machine and the open tables when the report is
// built, or only what stays fixed for the whole run (the fatal-signal path).
enum class ReportDepth { AtError, FixedOnly };

// Items up to the open-file limit: program path, size, open-file limit.
std::string reportHead();
// "   Ocorreu erro em: dd/mm/yyyy, hh:mm:ss" with its line end, for a
// time already in local time. Writes into `out` (at least 64 bytes), returns
// the length; no allocation, safe in a signal handler.
std::size_t formatWhenLine(char* out, std::time_t localSeconds);
// "   Descricao: " + the error line, with its line end.
std::string descriptionLine(const CrashError& error);
// "   Args:" and a line per argument, when the error has a list of them.
std::string argsSection(const CrashError& error);
// The blank line and the two heading lines before the call-stack lines.
std::string stackHeading();
// Everything after the call stack: system, variables, drivers, tables,
// classes, memory.
std::string reportTail(ReportDepth depth);

// The whole report for an error met now.
std::string reportText(const CrashError& error, const std::vector<std::string>& stack);

// The local time of now, as formatWhenLine wants it.
std::time_t localNow();

} // namespace vz::crash
