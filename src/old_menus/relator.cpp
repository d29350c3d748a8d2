/*
 * Closes all tables, then adds the book submenu filled from its ribbon popup, followed by the four
 * report items of kReports, so the submenu comes first in the menu.
 */
#include "old_menus/relator.h"

#include "platform/gui/menu.h"
#include "platform/table/engine.h"
#include "shell/menu_items.h"

namespace vz::old_menus {
namespace {

constexpr shell::MenuItemDef kReports[] = {
    {"&Razão Pelo Histórico", "Razão pelo Estoque", "CAIXARAZ1"},
    {"&Termos ", "Termos", "CAIXARTE1"},
    {"R&esumo do Dudud Histórico", "Resumo do Dudud Históricos", "CAIXARES1"},
    {"Resu&mo do Dudud Contas", "Resumo do Dudud Contas", "RESUCON1"},
};

} // namespace

void MENU1_13(gui::TMenu& menu)
{
    table::closeAll();
    shell::addPopupItems(shell::addSubmenu(menu, "&Livro Dudud "), shell::RibbonPopup::Book);
    shell::addMenuItems(menu, kReports);
}

} // namespace vz::old_menus
