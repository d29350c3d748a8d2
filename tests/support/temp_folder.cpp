/*
 * Each TempFolder gets a uniquely named folder under the system temp path.
 */
#include "support/temp_folder.h"

#include <cstdlib>

namespace vz::test {

TempFolder::TempFolder() : dir_(QDir::tempPath() + "/vztest-XXXXXX") {}

std::filesystem::path TempFolder::path() const { return dir_.path().toStdString(); }

std::filesystem::path TempFolder::file(const std::string& name) const { return path() / name; }

std::filesystem::path fixturesDir()
{
    // A non-empty VZ_FIXTURES_DIR overrides the built-in default.
    if (const char* env = std::getenv("VZ_FIXTURES_DIR"); env && *env)
        return env;
    return VZ_FIXTURES_DIR;
}

} // namespace vz::test
