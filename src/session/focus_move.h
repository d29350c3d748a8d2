#pragma once
// The focus move after the current event, a shared screen routine.
class QWidget;

namespace vz::session {

// Gives the control the focus 10 ms from now, after the event being handled
// (and any focus move it makes) is over. Always true.
bool XSETFOCUS(QWidget* control);

} // namespace vz::session
