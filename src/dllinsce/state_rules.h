#pragma once
// The registration rules of the 27 states: lengths, fixed prefixes and check
// digits as each state's tax authority publishes them.
#include <string_view>

namespace vz::dllinsce {

// Whether the state (an upper-case two-letter code) is one of the 27.
bool isKnownState(std::string_view state);

// Whether the digits (with a leading "P" for a São Paulo rural producer) are
// a registration of the state; false for an unknown state.
bool fitsState(std::string_view state, std::string_view digits);

// Whether a registration of the state may start with the rural producer's "P".
bool takesProducerMark(std::string_view state);

} // namespace vz::dllinsce
