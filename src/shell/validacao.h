#pragma once
// Checks of typed numbers: the check digits of the company and person tax
// numbers, and the refusal of a negative quantity. Each tells the operator
// why it refuses.
#include "platform/text/decimal.h"

#include <QString>

namespace vz::shell {

// The company tax number, with or without the separators "/", "-" and ".":
// true when its two check digits are right; else false after "Cnpj Inválido".
bool CNPJ(const QString& C_GC);
// The person tax number, the same way; "Cpf Inválido".
bool CPF(const QString& C_IC);

// False after "Este campo não aceita quantidade negativa" when below 0.
bool NEGATIV(const text::Decimal& XNEG);

} // namespace vz::shell
