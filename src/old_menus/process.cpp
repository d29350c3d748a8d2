/*
 * Adds two submenus that share the same message and feature name but are filled from different
 * ribbon popups, with a separator between them.
 */
#include "old_menus/process.h"

#include "platform/gui/menu.h"
#include "shell/menu_items.h"

namespace vz::old_menus {

void MENU1_12(gui::TMenu& menu)
{
    shell::addPopupItems(shell::addSubmenu(menu, "&Copia de Segurança", "Menu do Sistema", "CRIACDX"), shell::RibbonPopup::Copies);
    menu.AddSeparator();
    shell::addPopupItems(shell::addSubmenu(menu, "&Backup do Periodo", "Menu do Sistema", "CRIACDX"),
                  shell::RibbonPopup::PeriodBackup);
}

} // namespace vz::old_menus
