#include "old_menus/process.h"

#include "platform/gui/menu.h"
#include "shell/menu_items.h"

namespace vz::shell {

void MENU1_12(gui::TMenu& menu)
{
    addPopupItems(addSubmenu(menu, "&Copia de Segurança", "Menu do Sistema", "CRIACDX"), RibbonPopup::Copies);
    menu.AddSeparator();
    addPopupItems(addSubmenu(menu, "&Backup do Periodo", "Menu do Sistema", "CRIACDX"),
                  RibbonPopup::PeriodBackup);
}

} // namespace vz::shell
