#pragma once
// The support links of the old support menu and the hidden command start.
#include <QString>

namespace vz::site {

// Opens a web address in the desktop's browser.
void RUNEXPL(const QString& VINTERNE);

// Opens the maker's live-chat page ("livechat.html" on the web server) when
// the machine is online; else says "A Internet não está Conectada".
void CHATMSN();

// As the start of a program answers: above 31 started, 2 not found.
inline constexpr int kProgramStarted = 33;
inline constexpr int kProgramNotFound = 2;

// Starts a command line without a window of its own and without waiting: the
// program is run directly, never through a shell.
int RUNOUTLOOK(const QString& commandLine);

} // namespace vz::site
