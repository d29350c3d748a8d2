/*
 * Each constructor saves what it changes, an environment variable's value or its absence, or the
 * working folder, and its destructor restores it.
 */
#include "support/process_state.h"

#include <QtGlobal>

namespace vz::test {

ScopedEnv::ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name)
{
    // An empty but set variable is restored empty, not unset.
    if (qEnvironmentVariableIsSet(name))
        old_ = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        qputenv(name_, *old_);
    else
        qunsetenv(name_);
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::filesystem::path& folder)
    : old_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder() { std::filesystem::current_path(old_); }

} // namespace vz::test
