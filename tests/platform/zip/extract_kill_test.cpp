// A restore killed between any two of its file changes (the write budget of
// the table engine's files) leaves every table old or new, never part
// written, and leaves at most scratch files beside them; the start-up sweep
// or the next restore removes those, and the restore writes every table.
#include "archive_test_helper.h"
#include "platform/io/file_handle.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/staged_members.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>


namespace vz::zip {
namespace {

namespace fs = std::filesystem;
using archive_test::readFile;
using archive_test::scratchFiles;
using archive_test::writeFile;

// Restores in a child that dies before its (budget + 1)-th file change;
// true when it died.
bool killedRestore(const fs::path& archive, const fs::path& folder, long budget)
{
    return archive_test::killedInChild([&] { archive_test::restoreAll(archive, folder); }, budget);
}

TEST(ExtractKillTest, KilledRestoreLeavesWholeTablesAndTheNextRestoreClearsItsScratch)
{
    test::TempFolder root;
    const fs::path source = root.path() / "origem";
    const fs::path data = root.path() / "DUDUD";
    const fs::path archive = root.path() / "Dudud.zip";
    // A book of three write chunks and a small register.
    std::string book(2'500'000, ' ');
    for (std::size_t i = 0; i < book.size(); i += 97)
        book[i] = static_cast<char>('A' + i % 26);
    writeFile(source / "EMP01" / "LIVCAIXA.DBF", book);
    writeFile(source / "CONTAS.DBF", "contas novas");
    ASSERT_TRUE(addFiles(archive, {"CONTAS.DBF", "EMP01\\LIVCAIXA.DBF"}, source, {}));
    const std::vector<std::pair<fs::path, std::string>> tables = {{"CONTAS.DBF", "contas novas"},
                                                                  {"EMP01/LIVCAIXA.DBF", book}};

    int leftBehind = 0;
    long budget = 0;
    for (;; ++budget) {
        SCOPED_TRACE(budget);
        writeFile(data / "CONTAS.DBF", "contas antigas");
        writeFile(data / "EMP01" / "LIVCAIXA.DBF", "livro antigo");
        if (!killedRestore(archive, data, budget))
            break;
        for (const auto& [name, fresh] : tables) {
            const std::string now = readFile(data / name);
            EXPECT_TRUE(now == fresh || now.find("antig") != std::string::npos) << name;
        }
        leftBehind += static_cast<int>(scratchFiles(data).size());
        // What the killed restore left goes at the next start-up, or at the next restore.
        if (budget % 2 == 1) {
            removeStagedLeftovers(data);
            EXPECT_TRUE(scratchFiles(data).empty());
        }

        ASSERT_TRUE(archive_test::restoreAll(archive, data));
        EXPECT_TRUE(scratchFiles(data).empty());
        for (const auto& [name, fresh] : tables)
            EXPECT_EQ(readFile(data / name), fresh) << name;
    }
    EXPECT_EQ(budget, 8); // two scratch files made, four chunks written, two swaps
    EXPECT_GT(leftBehind, 0);
    EXPECT_TRUE(scratchFiles(data).empty());
}

} // namespace
} // namespace vz::zip
