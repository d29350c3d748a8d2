#pragma once
// The call stack of the running thread for the crash log: each level as
// "   CHAMADA DE name(line)", innermost first. Addresses come from glibc's
// backtrace(); names and lines from the program's debug information through
// elfutils' libdw, where the build has it (line 0 otherwise).
#include "platform/os/raised_stack.h"

#include <string>
#include <vector>

namespace vz::shell {

inline constexpr int kMaxStackLevels = 72;
inline constexpr const char* kCallPrefix = "   CHAMADA DE ";

// Levels of the caller outwards; `skip` more levels above the caller are left out.
std::vector<std::string> callStack(int skip = 0);
// Levels of a stack taken where an error was raised.
std::vector<std::string> callStack(const os::RaisedStack& raised);

// A routine's or type's name as written in the source, from its linker name.
std::string demangled(const char* name);

} // namespace vz::shell
