#include "registers/account_register.h"

#include "registers/account_lookup.h"
#include "registers/list_reports.h"
#include "session/texts.h"

namespace vz::registers {

const CodedRegister& accountRegister()
{
    static const CodedRegister reg = [] {
        LookupDef fields = accountLookup();
        fields.codePrompt = session::kTypeCode;
        fields.codeMiss = session::kCodeNotFound;
        return CodedRegister{
            .def = RegisterDef{data::CONTAS(), fields},
            .screenTitle = QStringLiteral("Cadastro de Contas"),
            .includeTitle = QStringLiteral("Cadastro de Conta - Incluir"),
            .alterTitle = QStringLiteral("Cadastro de contas - Alterar"),
            .viewTitle = QStringLiteral("Cadastro de contas - Visualizar"),
            .withType = false,
            .report = CONSUCON1REL,
        };
    }();
    return reg;
}

void CONSUCON1() { screenCoded(accountRegister()); }
void CONSUCON1INC() { includeCoded(accountRegister()); }
void CONSUCON1ALT() { alterCoded(accountRegister()); }
void CONSUCON1VIS() { viewCoded(accountRegister()); }
void CONSUCON1EXC() { deleteCoded(accountRegister()); }

} // namespace vz::registers
