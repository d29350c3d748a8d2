#pragma once
// Menu items that start feature routines by name, shared by the ribbon's
// popups and the older pull-down menus.
#include <span>

namespace vz::gui {
class TMenu;
}

namespace vz::shell {

struct MenuItemDef {
    const char* caption; // nullptr: a separator
    const char* message; // shown in the message bar while highlighted
    const char* routine; // feature routine name
};

// Appends the items in order.
void addMenuItems(gui::TMenu& menu, std::span<const MenuItemDef> items);

// The ribbon's popup menus 1 (copies), 2 (period backups) and 3 (the book).
enum class RibbonPopup { Copies = 1, PeriodBackup = 2, Book = 3 };
void addPopupItems(gui::TMenu& menu, RibbonPopup popup);

// A submenu item of the menu; a routine given also runs when the item itself
// is triggered.
gui::TMenu& addSubmenu(gui::TMenu& menu, const char* caption, const char* message = nullptr,
                       const char* routine = nullptr);

} // namespace vz::shell
