#pragma once
// The history-text register: the screen "Cadastro de Históricos" on HISTORIC
// (alias his) with its include, alter, view and delete forms. Include, alter
// and delete also serve the history lookup list ("Consulta de Historicos")
// inside another form, on the table that form opened.
#include "registers/coded_register.h"

namespace vz::registers {

const CodedRegister& historyRegister();

// The screen (ribbon "Historico").
void CONSUHIS1();
// Its operations, on the register's current record.
void CONSUHIS1INC();
void CONSUHIS1ALT();
void CONSUHIS1VIS();
void CONSUHIS1EXC();

// Gives the history lookup list its "&Incluir", "&Alterar" and "&Excluir".
void installHistoryRegisterActions();

} // namespace vz::registers
