#pragma once
// The whole check behind the library's export: the state, the typed text and
// the state's rules.
#include <string_view>

namespace vz::dllinsce {

// One of the IE_* answers of dllinsce.h for a registration and a state as
// typed (blanks around them, separators and case do not count).
int checkRegistration(std::string_view registration, std::string_view state);

} // namespace vz::dllinsce
