#include "shell/menu_items.h"

#include "platform/gui/menu.h"
#include "shell/features.h"

namespace vz::shell {
namespace {

constexpr MenuItemDef kCopies[] = {
    {"&Copiar Todas", "Copia Todas Empresas", "COPIASEG1"},
    {"Copiar &Atual", "Copia Todas Empresas", "COPIASEG2"},
    {nullptr, nullptr, nullptr},
    {"&Restaurar Todas", "Restarurar Todas Empresas", "COPIARES1"},
    {"Restaura&r Atual", "Restarurar Todas Empresas", "COPIARES2"},
};

constexpr MenuItemDef kPeriodBackup[] = {
    {"&Gerar Periodo", "Gera Backup do Período", "GERAPER1"},
    {"Res&taurar Periodo", "Restarurar Backup do Período", "RESTPER1"},
};

constexpr MenuItemDef kBook[] = {
    {"&Oficial", "Livro Dudud Oficial", "CAIXAROF1"},
    {"&Conferência", "Livro Dudud Conferência", "CAIXARCO1"},
};

} // namespace

void addMenuItems(gui::TMenu& menu, std::span<const MenuItemDef> items)
{
    for (const MenuItemDef& item : items) {
        if (!item.caption)
            menu.AddSeparator();
        else
            menu.AddItem(QString::fromUtf8(item.caption), QString::fromUtf8(item.message),
                         featureAction(item.routine));
    }
}

void addPopupItems(gui::TMenu& menu, RibbonPopup popup)
{
    switch (popup) {
    case RibbonPopup::Copies:
        addMenuItems(menu, kCopies);
        break;
    case RibbonPopup::PeriodBackup:
        addMenuItems(menu, kPeriodBackup);
        break;
    case RibbonPopup::Book:
        addMenuItems(menu, kBook);
        break;
    }
}

gui::TMenu& addSubmenu(gui::TMenu& menu, const char* caption, const char* message, const char* routine)
{
    auto* submenu = new gui::TMenu(&menu);
    const QString title = QString::fromUtf8(caption);
    submenu->setTitle(title);
    submenu->setObjectName(title);
    QAction* item = menu.addMenu(submenu);
    if (message)
        item->setStatusTip(QString::fromUtf8(message));
    if (routine)
        QObject::connect(item, &QAction::triggered, submenu, featureAction(routine));
    return *submenu;
}

} // namespace vz::shell
