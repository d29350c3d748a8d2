#pragma once
// Whether this process can use the system's sockets at all: the network
// routines ask it before any look-up, as a program asks its socket library to
// start.

namespace vz::net {

// True when an IPv4 socket can be made (no socket support, or no descriptor
// left, gives false).
bool socketLayerAvailable();

} // namespace vz::net
