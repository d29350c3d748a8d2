#pragma once
// Other stations for the register tests: forked processes that work on the
// same table files with their own opens, so their locks are another
// process's locks.
#include "platform/table/cdx_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vz::registers::test {

// Another station: a process that opens a table (shared, or exclusively),
// locks one of its records, and keeps both until the object dies. holding()
// tells whether the open and the lock were granted.
class OtherStation {
public:
    OtherStation(const std::filesystem::path& table, std::uint32_t recno,
                     table::OpenMode mode = table::OpenMode::Shared);
    ~OtherStation();
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;
    bool holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Runs `work` in `count` processes that start together; each returns one text
// line. Returns the lines in process order (empty for a process that failed).
// The caller must have no table open.
std::vector<std::string> runStations(int count, const std::function<std::string(int station)>& work);

} // namespace vz::registers::test
