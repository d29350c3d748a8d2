// The three registers' lookups as data (alias, fields, widths, texts) and the
// register's work area they name, apart from the lookup dialogs so that the
// work without a screen (the register lists' text) uses them alone.
#include "registers/account_lookup.h"
#include "registers/company_lookup.h"
#include "registers/history_lookup.h"

#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "session/texts.h"

namespace vz::registers {

const LookupDef& companyLookup()
{
    static const LookupDef def{
        .alias = "emp",
        .codeField = "NUMREMP",
        .codeWidth = 2,
        .nameField = "RASOEMP",
        .nameWidth = 50,
        .passwordField = "SENHAEM",
        .missMessage = QStringLiteral("Atenção, Código não localizado !!!, Será Aberto a Consulta !!!"),
        .listTitle = QStringLiteral("Consulta de Empresas"),
        .orderNames = {QStringLiteral("Nº Empresa"), QStringLiteral("Nome")},
        .initialOrder = 2,
        .codeHeader = QStringLiteral("Nº Empresa"),
        .codeColumnWidth = 60,
        .nameHeader = QStringLiteral("Nome"),
        .nameColumnWidth = 200,
        .codeButton = QStringLiteral("&Numero"),
        .nameButton = QStringLiteral("No&me"),
        .codePrompt = QStringLiteral("Digite o Nº da empresa"),
        .codeMiss = QStringLiteral("Numero não Localizado !!!"),
        .orderBeforeAsking = true,
        .refocusAfterPick = false,
    };
    return def;
}

const LookupDef& accountLookup()
{
    static const LookupDef def{
        .alias = "con",
        .codeField = "CODICON",
        .codeWidth = 3,
        .nameField = "NOMECON",
        .nameWidth = 40,
        .passwordField = {},
        .missMessage = QStringLiteral("Atenção, Código não localizado !!!"),
        .listTitle = QStringLiteral("Consulta de Contas"),
        .orderNames = {QStringLiteral("Codigo"), QStringLiteral("Nome")},
        .initialOrder = 1,
        .codeHeader = QStringLiteral("Codigo"),
        .codeColumnWidth = 40,
        .nameHeader = QStringLiteral("Descrição"),
        .nameColumnWidth = 300,
        .codeButton = QStringLiteral("&Codigo"),
        .nameButton = QStringLiteral("&Nome"),
        .codePrompt = QStringLiteral("Digite o Código"),
        .codeMiss = session::kCodeNotFound,
        .orderBeforeAsking = false,
        .refocusAfterPick = true,
    };
    return def;
}

const LookupDef& historyLookup()
{
    // The account list's behaviour and texts, on the history register.
    static const LookupDef def = [] {
        LookupDef history = accountLookup();
        history.alias = "his";
        history.codeField = "CODIHIS";
        history.nameField = "NOMEHIS";
        history.nameWidth = 30;
        history.listTitle = QStringLiteral("Consulta de Historicos");
        return history;
    }();
    return def;
}

table::WorkArea& selectRegister(const LookupDef& def)
{
    table::WorkArea* area = table::select(def.alias);
    if (!area)
        throw table::TableError(table::TableError::Kind::Usage,
                                "lookup: no table open under the alias " + def.alias);
    return *area;
}

} // namespace vz::registers
