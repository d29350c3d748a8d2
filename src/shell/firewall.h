#pragma once
// The network-cache values written into the registry at start-up.

namespace vz::shell {

// Sets the three file-information cache lifetimes of the workstation service
// and the server's "vorb" value to 0. Failures are skipped without a message;
// on a system without a registry nothing is written.
void FIREWALL_WIN();

} // namespace vz::shell
