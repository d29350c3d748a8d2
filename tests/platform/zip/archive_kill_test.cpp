// A backup killed between any two of its file changes (the write budget of
// the table engine's files) leaves the archive as it was and, beside it, at
// most a scratch file that no process holds, which the next sweep takes away;
// the temporary of a writer still at work is never taken for one.
#include "archive_test_helper.h"
#include "platform/io/file_handle.h"
#include "platform/zip/archive_file_source.h"
#include "platform/zip/archive_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace vz::zip {
namespace {

namespace fs = std::filesystem;
using archive_test::readFile;
using archive_test::writeFile;

std::set<std::string> filesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool isDudud(const QString& name) { return name == u"Dudud.zip"; }

// Adds the files in a child that dies before its (budget + 1)-th file
// change; true when it died.
bool killedBackup(const fs::path& archive, const QStringList& files, const fs::path& folder, long budget)
{
    return archive_test::killedInChild([&] { addFiles(archive, files, folder, {}); }, budget);
}

TEST(ArchiveKillTest, KilledBackupLeavesTheArchiveAsItWasAndASweepableScratch)
{
    const archive_test::SecondBackup folders;
    const auto& [root, source, backups, archive, first, files] = folders;

    int leftBehind = 0;
    long budget = 0;
    for (;; ++budget) {
        SCOPED_TRACE(budget);
        writeFile(archive, first);
        if (!killedBackup(archive, files, source, budget))
            break;
        EXPECT_EQ(readFile(archive), first);
        leftBehind += static_cast<int>(filesOf(backups).size()) - 1;

        removeLeftovers(backups, isDudud);
        EXPECT_EQ(filesOf(backups), std::set<std::string>{"Dudud.zip"});
    }
    EXPECT_GT(budget, 3);
    EXPECT_GT(leftBehind, 0);
    EXPECT_EQ(filesOf(backups), std::set<std::string>{"Dudud.zip"});
    EXPECT_EQ(memberNames(archive), (QStringList{"CONTAS.DBF", "EMP01/LIVCAIXA.DBF"}));
}

TEST(ArchiveKillTest, TheSweepTakesOnlyUnheldTemporariesOfTheArchivesNamed)
{
    test::TempFolder root;
    const fs::path folder = root.path();
    // A writer at work holds its scratch file.
    const io::FileHandle live = io::FileHandle::createScratch(folder / "Dudud.zip.12345_0.tmp");
    for (const char* name : {"Dudud.zip.99999_1.tmp", "Dudud.zip.aB3xY9", "Dudud.zip.aB3xY", "Dudud.zip.aB-xY9",
                             "Outro.zip.aB3xY9", "Outro.zip.99999_1.tmp", "Dudud.zip"})
        writeFile(folder / name, "sobra");

    removeLeftovers(folder, isDudud);

    EXPECT_EQ(filesOf(folder), (std::set<std::string>{"Dudud.zip", "Dudud.zip.12345_0.tmp", "Dudud.zip.aB3xY",
                                                      "Dudud.zip.aB-xY9", "Outro.zip.aB3xY9",
                                                      "Outro.zip.99999_1.tmp"}));
}

} // namespace
} // namespace vz::zip
