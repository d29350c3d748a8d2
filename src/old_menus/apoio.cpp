/*
 * Builds the older support menu: it closes all tables, adds the fixed maintenance items, then a
 * remote-support installer item and a chat item. supportInstallerAddress keeps the configured
 * site's scheme and host but replaces its path and query with fixed and configured values.
 */
#include "old_menus/apoio.h"

#include "platform/gui/menu.h"
#include "platform/os/settings.h"
#include "platform/table/engine.h"
#include "shell/features.h"
#include "shell/menu_items.h"

#include <QUrlQuery>

namespace vz::old_menus {
namespace {

// Each row holds prompt, message and feature name; the all-null rows are passed on to addMenuItems
// unchanged.
constexpr shell::MenuItemDef kMaintenance[] = {
    {"Reorganizar ", "Indexar Banco de Dados", "INDEXAREMP"},
    {nullptr, nullptr, nullptr},
    {"Mudar Empresa de Trabalho", "Mudar Empresa de Trabalho", "ABERTURA2"},
    {nullptr, nullptr, nullptr},
    {"Páginas ", "Controle de Páginas", "CAIXAPAG1"},
    {"Cadastro Empresa ", "Manutenção e Cadastro de Empresas", "CAIXAEMP1"},
    {"Conversor Caracteres", "Conversor Caracteres", "CONVCARA1"},
};

} // namespace

QUrl supportInstallerAddress()
{
    // The site setting supplies scheme and host; any path or query it holds is overwritten below.
    QUrl address(os::setting(os::Setting::SupportSite));
    address.setPath(QStringLiteral("/i"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("l"), QStringLiteral("en"));
    query.addQueryItem(QStringLiteral("c"), os::setting(os::Setting::SupportCode));
    address.setQuery(query);
    return address;
}

void MENU1_14(gui::TMenu& menu)
{
    table::closeAll();
    shell::addMenuItems(menu, kMaintenance);
    const QString support = QStringLiteral("Instalar Suporte Automatico - LOGMEIN");
    // The link is built when the item is chosen, so a changed setting takes effect without
    // rebuilding the menu.
    menu.AddItem(support, support, [] { shell::runFeature("RUNEXPL", supportInstallerAddress().toString()); });
    menu.AddItem(QStringLiteral("Chat Msn"), QStringLiteral("Chat Suporte com Msn"), shell::featureAction("CHATMSN"));
}

} // namespace vz::old_menus
