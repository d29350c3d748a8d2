#pragma once
// Checks of typed values: the check digits of the company and person tax
// numbers, the refusal of a negative quantity and of a movement date other
// than today. Each tells the operator why it refuses.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QString>

namespace vz::validation {

// The company tax number, with or without the separators "/", "-" and ".":
// true when its two check digits are right; else false after "Cnpj Inválido".
bool CNPJ(const QString& C_GC);
// The person tax number, the same way; "Cpf Inválido".
bool CPF(const QString& C_IC);

// False after "Este campo não aceita quantidade negativa" when below 0.
bool NEGATIV(const text::Decimal& XNEG);

// True when the movement date (VDATAMOV, the date the movement screen's totals
// reached) is today (DAT_HOJE); otherwise a beep, then false after "Data
// diferente da atual movimento não permitido , requer nivel menor que 3".
bool VALDATAMOV(const text::Date& VDATAMOV);

} // namespace vz::validation
