#pragma once
// The start-up's check that the required library file is in the library folder.
#include "shell/startup_action.h"

namespace vz::shell {

// When CDLL + "DLLINSCE32.DLL" (relative to the working folder) is missing,
// shows the error box and ends the program; otherwise goes on. Only the
// file's presence matters: nothing loads it.
StartupAction checkRequiredLibrary();

} // namespace vz::shell
