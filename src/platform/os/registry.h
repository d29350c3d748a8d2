#pragma once
// The system registry. This platform has none: every write is refused, quietly,
// and callers that ignore failures (the start-up's cache values) go on.
#include <cstdint>
#include <string_view>

namespace vz::os::registry {

enum class Hive { LocalMachine, CurrentUser };

// Creates `key` when missing and sets its 32-bit number `valueName` to `data`.
// Always false here: nothing is written.
bool writeDword(Hive hive, std::string_view key, std::string_view valueName, std::uint32_t data);

} // namespace vz::os::registry
