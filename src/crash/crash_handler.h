#pragma once
// The program's last word on an error it cannot go on from. ERRORSYS, called
// once before the start-up, routes every exception that no feature answers
// and every fatal signal (segmentation fault, bus error, abort,
// floating-point trap) here: the report goes to the first free numbered log
// of the working folder, the exception path then shows the report dialog, and
// the program ends with exit code 1.
//
// The silent answers stay where they are met: a refused open or append sets
// NETERR in the table engine, a division by zero gives 0 in the decimal
// type, and the feature guard tells an index another station keeps locked
// (table_error_report). Every other table error comes here.
//
// An error met on a thread other than the GUI thread writes its log there;
// the dialog is the GUI thread's to show.
#include "crash/crash_report.h"

#include <exception>

namespace vz::crash {

// Installs the handlers: fatal signals, std::terminate. Reads the facts the
// signal path needs now, while reading them is still safe.
void ERRORSYS();

// The error record of an exception.
CrashError crashErrorOf(const std::exception_ptr& failure);

// Writes the log, shows the dialog, ends the program with exit code 1. An
// error while the handler is already at work ends the program at once. The
// log's call stack is the one where the failure was raised, when that was
// kept (raised_stack.h); else the stack of the handler's caller.
[[noreturn]] void ERRORDIALOG(const CrashError& error);
[[noreturn]] void ERRORDIALOG(const std::exception_ptr& failure);

// The handler's link routine: does nothing, and nothing calls it.
inline void ERRORLINK() {}

} // namespace vz::crash
