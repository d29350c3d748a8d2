#include "archive_test_helper.h"

#include "platform/io/write_budget.h"
#include "platform/zip/staged_members.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::zip::archive_test {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<fs::path> scratchFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            found.push_back(entry.path());
    return found;
}

bool restoreAll(const fs::path& archive, const fs::path& folder, const FileProgress& progress)
{
    const std::optional<QStringList> names = memberNames(archive);
    if (!names)
        return false;
    std::optional<StagedMembers> staged = StagedMembers::stage(archive, *names, folder, kAnySize, progress);
    return staged && staged->failed().isEmpty() && !staged->swapIn();
}

bool killedInChild(const std::function<void()>& work, long budget)
{
    const pid_t child = ::fork();
    if (child == 0) {
        io::setWriteBudget(budget);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

SecondBackup::SecondBackup()
{
    std::filesystem::create_directories(backups);
    writeFile(source / "CONTAS.DBF", "contas da primeira copia");
    if (!addFiles(archive, {"CONTAS.DBF"}, source, {}))
        throw std::runtime_error("the first backup failed");
    first = readFile(archive);
    std::string book(40'000, ' ');
    for (std::size_t i = 0; i < book.size(); i += 97)
        book[i] = static_cast<char>('A' + i % 26);
    writeFile(source / "EMP01" / "LIVCAIXA.DBF", book);
    writeFile(source / "CONTAS.DBF", "contas da segunda copia");
}

} // namespace vz::zip::archive_test
