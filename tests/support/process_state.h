#pragma once
// Process state a test changes for its own run: an environment variable and
// the working folder, each put back as it was when the object dies.
#include <QByteArray>

#include <filesystem>
#include <optional>

namespace vz::test {

class ScopedEnv {
public:
    // Sets `name` to `value`, or unsets it when `value` is std::nullopt.
    ScopedEnv(const char* name, std::optional<QByteArray> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder);
    ~ScopedWorkingFolder();
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

} // namespace vz::test
