#pragma once
// Starting another program: the command line is split into the program and
// its arguments (quotes group words) and the program is run directly, never
// through a shell, so nothing in the text is taken as a shell command.
#include <QString>

namespace vz::os {

// Starts the program without waiting for it; false when the line is empty or
// the program could not be started.
bool startProgram(const QString& commandLine);

} // namespace vz::os
