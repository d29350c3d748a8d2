#include "registers/company_lookup.h"

#include "registers/lookup_dialog.h"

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

bool CHECKEMP(const LookupCaller& caller) { return checkLookup(companyLookup(), caller); }

bool PESQEMP(bool doubleClickPick, const LookupCaller& caller)
{
    return listLookup(companyLookup(), doubleClickPick, caller);
}

} // namespace vz::registers
