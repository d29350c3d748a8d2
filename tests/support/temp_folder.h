#pragma once
// A fresh empty folder for one test, removed with everything in it afterwards.
#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace vz::test {

class TempFolder {
public:
    TempFolder();
    std::filesystem::path path() const;
    // Path of a file inside the folder.
    std::filesystem::path file(const std::string& name) const;

private:
    QTemporaryDir dir_;
};

// Folder of the table fixtures written by another engine.
std::filesystem::path fixturesDir();

} // namespace vz::test
