#pragma once
// The company register: the screen "Dudud de Empresas" on SEMPRE06 (alias
// emp) with its include, alter, view and delete forms. The password field
// writes the protected form of the password; the stored value is never shown.
#include "registers/register_def.h"

#include <QString>

#include <optional>

namespace vz::registers {

const RegisterDef& companyRegister();

// The states of the "Uf" box, in the box's order.
const QStringList& TUF();

// The alter form's password field starts with this masked placeholder when
// the company has a password (blank otherwise).
QString passwordPlaceholder(const QString& stored);
// What the alter form's Ok writes into SENHAEM for the field's final text:
// nothing (the placeholder left, whole or in part: the password stays),
// blanks (the field cleared: no password), or the protected form of a new
// password (typed over the placeholder: without what is left of it).
std::optional<QString> passwordToStore(const QString& edited);

// The screen (ribbon "Cadastro Empresa ").
void CAIXAEMP1();
// Its operations, on the register's current record.
void CAIXAEMP1INC();
void CAIXAEMP1ALT();
void CAIXAEMP1VIS();
void CAIXAEMP1EXC();

} // namespace vz::registers
