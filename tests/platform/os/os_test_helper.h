#pragma once
// Scoped changes of process state for the OS tests: an environment variable
// and the working folder, each put back as it was at the end of the scope.
#include <QByteArray>

#include <filesystem>
#include <optional>

namespace vz::test {

class ScopedEnv {
public:
    // Sets `name` to `value`, or unsets it when `value` is std::nullopt.
    ScopedEnv(const char* name, std::optional<QByteArray> value);
    ~ScopedEnv();

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder);
    ~ScopedWorkingFolder();

private:
    std::filesystem::path old_;
};

} // namespace vz::test
