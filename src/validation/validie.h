#pragma once
// The state-registration check of the shared module, through the library
// "DLLINSCE.DLL" of the DLL folder.
#include <QString>

#include <optional>

namespace vz::validation {

// The library's answer for a registration and its state: 0 valid, 1 rejected,
// anything else an unknown registration or state; nothing when the library
// cannot be loaded (after the "Error code" box).
std::optional<int> CON_INSC(const QString& registration, const QString& state);

// True when the registration is right for the state, or empty (VINSCEST then
// becomes nine zeros); otherwise false after a message. The library is asked
// first in every case.
bool VALIDIE(const QString& INSCRICAO, const QString& ESTADO);

} // namespace vz::validation
