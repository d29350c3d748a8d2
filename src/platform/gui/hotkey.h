#pragma once
// An application-wide key: F9 pressed in any window of the program runs one
// action (an event filter on the application).
#include <functional>

namespace vz::gui {

// Installs (or replaces) the action of F9; an empty action removes it.
void setF9Action(std::function<void()> action);

} // namespace vz::gui
