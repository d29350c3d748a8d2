#pragma once
// The main window (`OWND`) with its ribbon, message bar and exit question.
#include <QSize>
#include <QString>

namespace vz::gui {
class TWindow;
}

namespace vz::shell {

// Builds the main window, shows it maximized and runs the message loop until
// the operator confirms the exit. Returns true once the window has closed.
bool MENU1();
// The same for a screen of the given resolution (the warning for 640x480, the
// size of "seletor.bmp"); MENU1() passes the primary screen's.
bool MENU1(QSize screen);

// Builds the ribbon of every feature on the given window.
void MENURIBBON(gui::TWindow& window);

// The main window while MENU1 runs, else nullptr (the change of company retitles it).
gui::TWindow* OWND();
// SIS + " - " + VNUMREMP + " " + VRASOEMP.
QString mainWindowTitle();

// The message bar's version item: dark red, as wide as its text plus 20 pixels.
inline constexpr int kVersionItemPadding = 20;

} // namespace vz::shell
