// A backup or a restore that meets a failing disk (failing_file_system.h) at
// each of its file calls in turn: it says it failed; a backup leaves the
// archive as it was, a restore leaves every table old or new, never part
// written; neither leaves a scratch file, and the next run does the work. A
// short read may pass unseen when what was read is right.
#include "archive_test_helper.h"
#include "platform/io/failing_file_system.h"
#include "platform/zip/archive_files.h"
#include "support/disk_failures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vz::zip {
namespace {

namespace fs = std::filesystem;
using archive_test::readFile;
using archive_test::scratchFiles;
using archive_test::writeFile;
using test::callsOf;
using test::mayPassUnseen;
using test::withFailure;

std::string bookBytes(std::size_t size)
{
    std::string book(size, ' ');
    for (std::size_t i = 0; i < book.size(); i += 97)
        book[i] = static_cast<char>('A' + i % 26);
    return book;
}

TEST(ArchiveFailureTest, FailedBackupSaysSoAndLeavesTheArchiveAsItWas)
{
    const archive_test::SecondBackup folders;
    const auto& [root, source, backups, archive, first, files] = folders;
    const auto backup = [&] { return addFiles(archive, files, source, {}); };

    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        writeFile(archive, first);
        const long calls = callsOf(fault, backup);
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            writeFile(archive, first);
            if (withFailure(fault, nth, backup)) {
                EXPECT_TRUE(mayPassUnseen(fault));
                // Then the archive holds the files as they are.
                const fs::path check = root.path() / ("check" + std::to_string(nth));
                ASSERT_TRUE(archive_test::restoreAll(archive, check));
                EXPECT_EQ(readFile(check / "CONTAS.DBF"), readFile(source / "CONTAS.DBF"));
                EXPECT_EQ(readFile(check / "EMP01" / "LIVCAIXA.DBF"), readFile(source / "EMP01" / "LIVCAIXA.DBF"));
            } else {
                EXPECT_EQ(readFile(archive), first);
            }
            EXPECT_TRUE(scratchFiles(backups).empty());
        }
        ASSERT_TRUE(backup());
        EXPECT_EQ(memberNames(archive), (QStringList{"CONTAS.DBF", "EMP01/LIVCAIXA.DBF"}));
    }
}

TEST(ArchiveFailureTest, FailedRestoreSaysSoAndLeavesWholeTables)
{
    test::TempFolder root;
    const fs::path source = root.path() / "origem";
    const fs::path data = root.path() / "DUDUD";
    const fs::path archive = root.path() / "Dudud.zip";
    const std::string book = bookBytes(2'500'000); // three write chunks
    writeFile(source / "EMP01" / "LIVCAIXA.DBF", book);
    writeFile(source / "CONTAS.DBF", "contas novas");
    ASSERT_TRUE(addFiles(archive, {"CONTAS.DBF", "EMP01\\LIVCAIXA.DBF"}, source, {}));
    const std::vector<std::pair<fs::path, std::string>> tables = {{"CONTAS.DBF", "contas novas"},
                                                                  {"EMP01/LIVCAIXA.DBF", book}};
    const auto startOld = [&] {
        writeFile(data / "CONTAS.DBF", "contas antigas");
        writeFile(data / "EMP01" / "LIVCAIXA.DBF", "livro antigo");
    };
    const auto restore = [&] { return archive_test::restoreAll(archive, data); };

    for (const io::DiskFault& fault : io::diskFaults()) {
        SCOPED_TRACE(fault.name);
        startOld();
        const long calls = callsOf(fault, restore);
        ASSERT_GT(calls, 0);
        for (long nth = 0; nth < calls; ++nth) {
            SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
            startOld();
            const bool done = withFailure(fault, nth, restore);
            EXPECT_TRUE(!done || mayPassUnseen(fault));
            for (const auto& [name, fresh] : tables) {
                const std::string now = readFile(data / name);
                EXPECT_TRUE(now == fresh || (!done && now.find("antig") != std::string::npos)) << name;
            }
            EXPECT_TRUE(scratchFiles(data).empty());
            ASSERT_TRUE(restore());
            for (const auto& [name, fresh] : tables)
                EXPECT_EQ(readFile(data / name), fresh) << name;
        }
    }
}

} // namespace
} // namespace vz::zip
