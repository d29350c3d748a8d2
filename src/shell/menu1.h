#pragma once
// The main window (`OWND`) with its ribbon, message bar and exit question.

namespace vz::gui {
class TWindow;
}

namespace vz::shell {

// Builds the main window, shows it maximized and runs the message loop until
// the operator confirms the exit. Returns true once the window has closed.
bool MENU1();

// Builds the ribbon of every feature on the given window.
void MENURIBBON(gui::TWindow& window);

} // namespace vz::shell
