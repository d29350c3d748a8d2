#include "registers/account_lookup.h"

#include "registers/lookup_dialog.h"
#include "session/texts.h"

namespace vz::registers {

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

bool CHECKCON(const LookupCaller& caller) { return checkLookup(accountLookup(), caller); }

bool PESQCON(bool doubleClickPick, const LookupCaller& caller)
{
    return listLookup(accountLookup(), doubleClickPick, caller);
}

QString NOMECON(const LookupCaller& caller) { return nameOfEntryCode(accountLookup(), caller); }

} // namespace vz::registers
