#pragma once
// The older pull-down menu of the processing features (copies and period
// backups). Nothing attaches it to a window.
namespace vz::gui {
class TMenu;
}

namespace vz::old_menus {

// Adds its items to the menu under construction.
void MENU1_12(gui::TMenu& menu);

} // namespace vz::old_menus
