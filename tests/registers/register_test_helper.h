#pragma once
// What the register tests share: the three registers and the two tone pairs
// the screens sound (a save or delete, and a cancel that undid something).
#include "platform/os/sound.h"
#include "registers/company_register.h"
#include "registers/account_register.h"
#include "registers/history_register.h"

#include <vector>

namespace vz::registers::test {

using Tones = std::vector<os::sound::Tone>;

inline const Tones kConfirm{{1000, 1}, {2000, 1}};
inline const Tones kUndo{{2000, 1}, {1000, 1}};

inline const RegisterDef& companies() { return companyRegister(); }
inline const RegisterDef& accounts() { return accountRegister().def; }
inline const RegisterDef& histories() { return historyRegister().def; }

} // namespace vz::registers::test
