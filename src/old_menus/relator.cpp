#include "old_menus/relator.h"

#include "platform/gui/menu.h"
#include "platform/table/engine.h"
#include "shell/menu_items.h"

namespace vz::shell {
namespace {

constexpr MenuItemDef kReports[] = {
    {"&Razão Pelo Histórico", "Razão pelo Estoque", "CAIXARAZ1"},
    {"&Termos ", "Termos", "CAIXARTE1"},
    {"R&esumo do Dudud Histórico", "Resumo do Dudud Históricos", "CAIXARES1"},
    {"Resu&mo do Dudud Contas", "Resumo do Dudud Contas", "RESUCON1"},
};

} // namespace

void MENU1_13(gui::TMenu& menu)
{
    table::closeAll();
    addPopupItems(addSubmenu(menu, "&Livro Dudud "), RibbonPopup::Book);
    addMenuItems(menu, kReports);
}

} // namespace vz::shell
