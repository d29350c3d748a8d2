#pragma once
// The accounts register: the screen "Cadastro de Contas" on CONTAS (alias
// con) with its include, alter, view and delete forms.
#include "registers/coded_register.h"

namespace vz::registers {

const CodedRegister& accountRegister();

// The screen (ribbon "Contas").
void CONSUCON1();
// Its operations, on the register's current record.
void CONSUCON1INC();
void CONSUCON1ALT();
void CONSUCON1VIS();
void CONSUCON1EXC();

} // namespace vz::registers
