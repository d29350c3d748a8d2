#pragma once
// Ending the program from the session's table routines, after the operator has
// read why (a table in use elsewhere). By default the process exits with every
// table closed; tests put an observer in its place and see the routine return.
#include <functional>

namespace vz::upkeep {

using ProgramEnd = std::function<void()>;

// Ends the program. When a replacement returns, so does the caller.
void endProgram();

// Replaces the ending; returns the one it replaces. An empty one restores the default.
ProgramEnd setProgramEnd(ProgramEnd ending);

} // namespace vz::upkeep
