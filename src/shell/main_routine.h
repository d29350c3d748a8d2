#pragma once
// The program's start-up: the session's first values, the update offer, the
// required-library check, the settings that hold for the whole run, the
// opening sound, then the opening routine, which holds the run.

namespace vz::shell {

// Returns when the run is over: the main window has closed, a check ended
// the program before any table was opened, or a table could not be used at
// the opening (after a message naming it).
void MAIN();

// The data folder at the drive's root becomes the working folder. False, after
// a message, when it is missing or empty (the message names it and says what
// lays it out) or cannot be entered.
bool enterWorkingFolder();

// Starts the calculator command (a setting) without a shell and without waiting.
void startCalculator();

} // namespace vz::shell
