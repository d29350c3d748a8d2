#include "platform/os/registry.h"

namespace vz::os::registry {

bool writeDword(Hive, std::string_view, std::string_view, std::uint32_t) { return false; }

} // namespace vz::os::registry
