#include "shell/firewall.h"

#include "platform/os/registry.h"

namespace vz::shell {

void FIREWALL_WIN()
{
    using vz::os::registry::Hive;
    using vz::os::registry::writeDword;
    constexpr const char* workstation = R"(SYSTEM\CurrentControlSet\services\LanmanWorkstation\Parameters)";
    constexpr const char* server = R"(SYSTEM\CurrentControlSet\services\LanmanServer\Parameters)";
    // Each write stands alone: one refused value does not stop the next.
    writeDword(Hive::LocalMachine, workstation, "FileInfoCacheLifetime", 0);
    writeDword(Hive::LocalMachine, workstation, "FileNotFoundCacheLifetime", 0);
    writeDword(Hive::LocalMachine, workstation, "DirectoryCacheLifetime", 0);
    writeDword(Hive::LocalMachine, server, "vorb", 0);
}

} // namespace vz::shell
