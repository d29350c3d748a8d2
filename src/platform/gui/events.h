#pragma once
// Event-loop services: handling pending events during long work, waits that
// keep the screen alive, the hourglass pointer and the screen's size.
#include <QSize>

namespace vz::gui {

// Handles the events waiting now, once (every wait loop calls it).
void SYSREFRESH();
// Waits the given seconds while handling events.
void SYSWAIT(double seconds);

// The hourglass while long work runs; CursorArrow puts the pointer back.
void CursorWait();
void CursorArrow();

// Width and height of the primary screen in pixels.
QSize SCRRESOLUTION();

} // namespace vz::gui
