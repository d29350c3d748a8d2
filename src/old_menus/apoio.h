#pragma once
// The older pull-down menu of the support features. Nothing attaches it to a window.
#include <QUrl>

namespace vz::gui {
class TMenu;
}

namespace vz::old_menus {

// Closes all tables, then adds its items to the menu under construction.
void MENU1_14(gui::TMenu& menu);

// The remote-support installer link: the support site's path "/i" with the
// language "en" and the maker's access code (both settings).
QUrl supportInstallerAddress();

} // namespace vz::old_menus
