#pragma once
// Files written and read back in a few lines, the scratch files left below a
// folder, a whole restore (every member staged, then swapped in) and a writer
// stopped in a child process, for the archive tests.
#include "platform/zip/archive_files.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vz::zip::archive_test {

// A bound on members that lets any through.
inline constexpr std::uint64_t kAnySize = UINT64_MAX;

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);
std::vector<std::filesystem::path> scratchFiles(const std::filesystem::path& folder);
// False, with nothing swapped in, when the archive cannot be read or a member failed.
bool restoreAll(const std::filesystem::path& archive, const std::filesystem::path& folder,
                const FileProgress& progress = {});
// Runs `work` in a child that dies before its (budget + 1)-th file change (the
// write budget of the table engine's files); true when it died.
bool killedInChild(const std::function<void()>& work, long budget);
// A data folder whose tables were stored once in backups/Dudud.zip (CONTAS
// alone, the bytes kept in `first`) and have changed since: CONTAS, and a
// 40,000-byte book EMP01/LIVCAIXA.DBF added. `files` names both for the
// next backup.
struct SecondBackup {
    SecondBackup();

    test::TempFolder root;
    std::filesystem::path source = root.path() / "DUDUD";
    std::filesystem::path backups = root.path() / "copias";
    std::filesystem::path archive = backups / "Dudud.zip";
    std::string first;
    QStringList files{"CONTAS.DBF", "EMP01\\LIVCAIXA.DBF"};
};

} // namespace vz::zip::archive_test
