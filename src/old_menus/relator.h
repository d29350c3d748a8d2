#pragma once
// The older pull-down menu of the book reports. Nothing attaches it to a window.
namespace vz::gui {
class TMenu;
}

namespace vz::old_menus {

// Closes all tables, then adds its items to the menu under construction.
void MENU1_13(gui::TMenu& menu);

} // namespace vz::old_menus
