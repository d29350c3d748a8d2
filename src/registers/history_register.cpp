#include "registers/history_register.h"

#include "registers/history_lookup.h"
#include "registers/list_reports.h"
#include "session/texts.h"

namespace vz::registers {

const CodedRegister& historyRegister()
{
    static const CodedRegister reg = [] {
        LookupDef fields = historyLookup();
        fields.codePrompt = session::kTypeCode;
        fields.codeMiss = session::kCodeNotFound;
        return CodedRegister{
            .def = RegisterDef{data::HISTORIC(), fields},
            .screenTitle = QStringLiteral("Cadastro de Históricos"),
            .includeTitle = QStringLiteral("Cadastro de Histórico - Incluir"),
            .alterTitle = QStringLiteral("Cadastro de Historico - Alterar"),
            .viewTitle = QStringLiteral("Cadastro de Historico - Visualizar"),
            .withType = true,
            .report = CONSUHIS1REL,
        };
    }();
    return reg;
}

void CONSUHIS1() { screenCoded(historyRegister()); }
void CONSUHIS1INC() { includeCoded(historyRegister()); }
void CONSUHIS1ALT() { alterCoded(historyRegister()); }
void CONSUHIS1VIS() { viewCoded(historyRegister()); }
void CONSUHIS1EXC() { deleteCoded(historyRegister()); }

void installHistoryRegisterActions()
{
    setHistoryRegisterActions({CONSUHIS1INC, CONSUHIS1ALT, CONSUHIS1EXC});
}

namespace {

// The history list has the register's operations from the start in every
// program that links this file (the ribbon's routines do).
const bool kInstalled = (installHistoryRegisterActions(), true);

} // namespace

} // namespace vz::registers
