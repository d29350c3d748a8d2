#pragma once
// The call stack for the crash log: each level as "   CHAMADA DE name(line)",
// innermost first. Addresses come from glibc's backtrace(); names and lines
// from the program's debug information through elfutils' libdw (line 0 where
// a library has none). Each level names a routine and the line in that
// routine's own source: a routine inlined into another is a level of its
// own, and the routine it was inlined into shows the line of that call.
#include "platform/os/raised_stack.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vz::crash {

inline constexpr int kMaxStackLevels = 72;
inline constexpr const char* kCallPrefix = "   CHAMADA DE ";

// Levels of the caller outwards; `skip` more levels above the caller are left out.
std::vector<std::string> callStack(int skip = 0);
// Levels of a stack taken where an error was raised.
std::vector<std::string> callStack(const os::RaisedStack& raised);
// Levels of the code at `addresses` (each inside its instruction, not a
// return address) in the running process `process`.
std::vector<std::string> callStackAt(pid_t process, const std::vector<std::uintptr_t>& addresses);

// A routine's or type's name as written in the source, from its linker name.
std::string demangled(const char* name);
// A routine's name from its demangled signature: no return type, no
// parameter list, no qualifiers after it.
std::string routineName(const std::string& signature);

} // namespace vz::crash
