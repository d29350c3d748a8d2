// The older pull-down menus: their items, messages and routines, the tables
// they close, and the remote-support link.
#include "platform/gui/menu.h"
#include "platform/table/engine.h"
#include "old_menus/apoio.h"
#include "shell/features.h"
#include "old_menus/process.h"
#include "old_menus/relator.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vz::old_menus {
namespace {

// One line of a menu as the operator sees it, and what triggering it started.
struct Row {
    std::string caption; // "-" for a separator; submenu items are indented by two blanks
    std::string message;
    std::string started; // routine name and its argument, if any
    // Defaulted equality compares caption, message and started, so EXPECT_EQ on two vectors of
    // rows checks every field of every line in order.
    bool operator==(const Row&) const = default;
};

// Lets gtest print a Row in a failure message; it is found by argument-dependent lookup because it
// sits in the same namespace as Row.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << '{' << row.caption << " | " << row.message << " | " << row.started << '}';
}

// Every routine name the menus under test may start; SetUp registers each of them, so triggering
// an item records the name instead of running the routine.
constexpr const char* kRoutines[] = {
    "COPIASEG1", "COPIASEG2", "COPIARES1", "COPIARES2", "GERAPER1",  "RESTPER1", "CAIXAROF1",
    "CAIXARCO1", "CAIXARAZ1", "CAIXARTE1", "CAIXARES1", "RESUCON1",  "INDEXAREMP", "ABERTURA2",
    "CAIXAPAG1", "CAIXAEMP1", "CONVCARA1", "CRIACDX",   "RUNEXPL",   "CHATMSN",
};

class OlderMenusTest : public ::testing::Test {
protected:
    // Each registered callback writes into started_ through the captured this, so the fixture must
    // outlive the registrations; TearDown drops them before the next test.
    void SetUp() override
    {
        for (const char* name : kRoutines)
            shell::registerFeature(name, [this, name](const QString& argument) {
                started_ = name + (argument.isEmpty() ? std::string() : " " + argument.toStdString());
            });
    }
    // Resetting keeps one test's callbacks, which point at this fixture, from being called in a
    // later test.
    void TearDown() override { shell::resetFeatures(); }

    // Triggers every item (and every submenu's own item) and lists them.
    std::vector<Row> rows(gui::TMenu& menu, const std::string& indent = {})
    {
        std::vector<Row> result;
        for (QAction* action : menu.actions()) {
            // Separators are listed as "-" with empty message and routine, and are never
            // triggered.
            if (action->isSeparator()) {
                result.push_back({indent + "-", {}, {}});
                continue;
            }
            // Cleared before each trigger, so an item that starts nothing shows an empty routine
            // rather than the one before it.
            started_.clear();
            action->trigger();
            result.push_back({indent + action->text().toStdString(), action->statusTip().toStdString(), started_});
            // A submenu's items follow right after its own item, indented two more blanks per
            // level; qobject_cast gives null for an action without a TMenu, which ends the
            // recursion.
            if (auto* submenu = qobject_cast<gui::TMenu*>(action->menu())) {
                const std::vector<Row> inner = rows(*submenu, indent + "  ");
                result.insert(result.end(), inner.begin(), inner.end());
            }
        }
        return result;
    }

    std::string started_;
};

TEST_F(OlderMenusTest, ProcessingMenu)
{
    gui::TMenu menu(nullptr);
    MENU1_12(menu);
    // The items that open the two submenus also start a routine of their own, CRIACDX.
    const std::vector<Row> expected{
        {"&Copia de Segurança", "Menu do Sistema", "CRIACDX"},
        {"  &Copiar Todas", "Copia Todas Empresas", "COPIASEG1"},
        {"  Copiar &Atual", "Copia Todas Empresas", "COPIASEG2"},
        {"  -", "", ""},
        {"  &Restaurar Todas", "Restarurar Todas Empresas", "COPIARES1"},
        {"  Restaura&r Atual", "Restarurar Todas Empresas", "COPIARES2"},
        {"-", "", ""},
        {"&Backup do Periodo", "Menu do Sistema", "CRIACDX"},
        {"  &Gerar Periodo", "Gera Backup do Período", "GERAPER1"},
        {"  Res&taurar Periodo", "Restarurar Backup do Período", "RESTPER1"},
    };
    EXPECT_EQ(rows(menu), expected);
}

TEST_F(OlderMenusTest, ReportsMenu)
{
    gui::TMenu menu(nullptr);
    MENU1_13(menu);
    // Trailing blanks in captions are part of the compared text; "&Livro Dudud " starts nothing
    // and has no message.
    const std::vector<Row> expected{
        {"&Livro Dudud ", "", ""},
        {"  &Oficial", "Livro Dudud Oficial", "CAIXAROF1"},
        {"  &Conferência", "Livro Dudud Conferência", "CAIXARCO1"},
        {"&Razão Pelo Histórico", "Razão pelo Estoque", "CAIXARAZ1"},
        {"&Termos ", "Termos", "CAIXARTE1"},
        {"R&esumo do Dudud Histórico", "Resumo do Dudud Históricos", "CAIXARES1"},
        {"Resu&mo do Dudud Contas", "Resumo do Dudud Contas", "RESUCON1"},
    };
    EXPECT_EQ(rows(menu), expected);
}

TEST_F(OlderMenusTest, SupportMenu)
{
    const test::ScopedEnv site("VAZEZAR_SUPPORT_SITE", "https://suporte.exemplo.test");
    const test::ScopedEnv code("VAZEZAR_SUPPORT_CODE", "123456");
    gui::TMenu menu(nullptr);
    MENU1_14(menu);
    // The support item uses the same text for its caption and its status tip.
    const std::string support = "Instalar Suporte Automatico - LOGMEIN";
    const std::vector<Row> expected{
        {"Reorganizar ", "Indexar Banco de Dados", "INDEXAREMP"},
        {"-", "", ""},
        {"Mudar Empresa de Trabalho", "Mudar Empresa de Trabalho", "ABERTURA2"},
        {"-", "", ""},
        {"Páginas ", "Controle de Páginas", "CAIXAPAG1"},
        {"Cadastro Empresa ", "Manutenção e Cadastro de Empresas", "CAIXAEMP1"},
        {"Conversor Caracteres", "Conversor Caracteres", "CONVCARA1"},
        {support, support, "RUNEXPL https://suporte.exemplo.test/i?l=en&c=123456"},
        {"Chat Msn", "Chat Suporte com Msn", "CHATMSN"},
    };
    EXPECT_EQ(rows(menu), expected);
}

// An access code with the query's own delimiters stays one value.
TEST_F(OlderMenusTest, SupportAddressKeepsTheCodeWhole)
{
    // The variable lives only inside the lambda, so it is set while the address is built; the
    // returned QUrl keeps the value afterwards.
    const QUrl address = [] {
        const test::ScopedEnv code("VAZEZAR_SUPPORT_CODE", "a&b=c d#e");
        return supportInstallerAddress();
    }();
    const QUrlQuery query(address);
    EXPECT_EQ(address.path().toStdString(), "/i");
    EXPECT_EQ(query.queryItemValue("l").toStdString(), "en");
    // FullyDecoded returns the code exactly as given, with its &, =, blank and #, which were
    // encoded in the address and so did not split the query.
    EXPECT_EQ(query.queryItemValue("c", QUrl::FullyDecoded).toStdString(), "a&b=c d#e");
    // Two items, l and c: the & inside the code did not start a third one.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST_F(OlderMenusTest, ReportsAndSupportMenusCloseAllTables)
{
    test::TempFolder folder;
    const std::filesystem::path file = folder.file("TESTE.DBF");
    // A one-field table, character width 10, just so there is a table to open and close.
    table::create(file, {{"NOME", 'C', 10, 0}});
    using Builder = void (*)(gui::TMenu&);
    // Both builders run in turn, and the table is reopened before each, because the builder before
    // it closed it.
    for (const Builder build : {Builder(MENU1_13), Builder(MENU1_14)}) {
        ASSERT_NE(table::use(file, "tst"), nullptr);
        ASSERT_NE(table::area("tst"), nullptr);
        gui::TMenu menu(nullptr);
        build(menu);
        // Building the menu, with no item triggered, is enough to close the table under its alias.
        EXPECT_EQ(table::area("tst"), nullptr);
    }
}

} // namespace
} // namespace vz::old_menus
