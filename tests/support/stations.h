#pragma once
// Stations that race each other: forked processes that work on the same table
// files with their own opens, so their locks are another process's locks (one
// station that holds a lock: support/other_station.h).
#include <functional>
#include <string>
#include <vector>

namespace vz::test {

// Runs `work` in `count` processes that start together; each returns one text
// line. Returns the lines in process order (empty for a process whose work threw).
// The caller must have no table open.
std::vector<std::string> runStations(int count, const std::function<std::string(int station)>& work);

} // namespace vz::test
