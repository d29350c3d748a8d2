// The structure check's rebuild of a table whose fields bear other names, and
// the keeping of a book cut short before its pack, meeting a failing disk
// (failing_file_system.h) at each of their file calls in turn (the renames,
// the removals and the copy among them): the run ends with the table's error
// naming a file of the data folder, no record is lost, and the next run on a
// sound disk finishes the work.
#include "data/criadbf1.h"
#include "data/indexa.h"

#include "data/table_defs.h"
#include "data_helper.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/disk_failures.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vz::data::test {
namespace {

namespace fs = std::filesystem;

class StructureFailureTest : public DataFolderTest {
protected:
    // Everything of the data folder goes; it stays the working folder.
    void emptyDataFolder()
    {
        table::setExclusive(false);
        table::closeAll();
        for (const auto& entry : fs::directory_iterator(dataFolder()))
            fs::remove_all(entry.path());
    }

    // The registers as the first start makes them, HISTORIC then with its
    // second field under another name: the check rebuilds it.
    void prepareRebuild()
    {
        emptyDataFolder();
        RecordingProgress progress;
        int tctdcria = 1;
        ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
        table::closeAll();
        makeTable(dataFolder() / "HISTORIC.DBF", {{"CODIHIS", 'C', 3, 0}, {"DESCRIC", 'C', 30, 0}},
                  {{{"CODIHIS", "001"}}, {{"CODIHIS", "002"}}});
    }

    void checkShared()
    {
        RecordingProgress progress;
        int tctdcria = 1;
        ASSERT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
        table::closeAll();
    }

    // The codes of the files named that exist (HISTORIC and its rebuild copy).
    std::vector<std::string> codesIn(std::initializer_list<const char*> files) const
    {
        std::vector<std::string> codes;
        for (const char* file : files)
            if (fs::exists(dataFolder() / file))
                for (const Row& row : readRows(dataFolder() / file))
                    codes.push_back(row.at("CODIHIS"));
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        return codes;
    }

    // Company 01's book with 300 entries, then cut short to 100: its pack
    // keeps the damaged file first.
    std::string prepareCutShortBook()
    {
        emptyDataFolder();
        fs::create_directory(companyFolder());
        const fs::path book = companyFolder() / "LIVCAIXA.DBF";
        std::vector<Row> rows;
        for (int n = 1; n <= 300; ++n)
            rows.push_back({{"DATAMOV", "20160105"}, {"TIPOMOV", "E"}, {"HISTOR1", "ENTRADA " + std::to_string(n)}});
        makeTable(book, LIVCAIXA().fields, rows);
        cutShort(book, 100);
        return snapshot(companyFolder()).at("LIVCAIXA.DBF").bytes;
    }

    // The files of the company folder that hold `bytes`.
    std::vector<std::string> holding(const std::string& bytes) const
    {
        std::vector<std::string> names;
        for (const auto& [name, state] : snapshot(companyFolder()))
            if (state.bytes == bytes)
                names.push_back(name);
        return names;
    }

    // The files kept as damaged whose bytes are not the damaged file's: a copy
    // cut short by the failure.
    std::vector<std::string> halfCopies(const std::string& damaged) const
    {
        std::vector<std::string> names;
        for (const auto& [name, state] : snapshot(companyFolder()))
            if (name.find(".DANIFICADO") != std::string::npos && state.bytes != damaged)
                names.push_back(name);
        return names;
    }
};

void expectNamesAFileOf(const std::optional<table::TableError>& error, const fs::path& folder)
{
    if (!error)
        return;
    EXPECT_TRUE(error->file().string().starts_with(folder.string())) << error->what();
    EXPECT_NE(std::string(error->what()).find(error->file().filename().string()), std::string::npos)
        << error->what();
}

TEST_F(StructureFailureTest, FailedRebuildIsReportedAndTheNextStartFinishesIt)
{
    const std::vector<std::string> codes{"001", "002"};
    vz::test::failEachCall(
        [&] { prepareRebuild(); },
        [&] {
            RecordingProgress progress;
            int tctdcria = 1;
            EXPECT_EQ(CRIA_ARQ2(progress, folders, tctdcria).outcome, CheckOutcome::Done);
        },
        [] { table::closeAll(); },
        [&](const std::optional<table::TableError>& error) {
            expectNamesAFileOf(error, dataFolder());
            ASSERT_EQ(codesIn({"HISTORIC.DBF", "HISTORIC.ALT"}), codes);

            // The table holds every record in its new structure. A copy that
            // could not be removed stays beside it: a table with records is
            // never refilled from a copy, nor a copy replaced.
            checkShared();
            EXPECT_EQ(readStructure(dataFolder() / "HISTORIC.DBF"), HISTORIC().fields);
            EXPECT_EQ(codesIn({"HISTORIC.DBF"}), codes);
        });
}

TEST_F(StructureFailureTest, FailedKeepingOfABookCutShortIsReportedAndLosesNothing)
{
    std::string damaged;
    const auto reorganize = [&] {
        RecordingProgress progress;
        REORGANIZ2(progress, folders);
    };
    const auto closeAll = [] {
        table::setExclusive(false);
        table::closeAll();
    };
    vz::test::failEachCall([&] { damaged = prepareCutShortBook(); }, reorganize, closeAll,
                           [&](const std::optional<table::TableError>& error) {
                               expectNamesAFileOf(error, companyFolder());
                               // The damaged file stands, as the book or as its kept copy,
                               // and no half copy bears the damaged name.
                               EXPECT_FALSE(holding(damaged).empty());
                               EXPECT_EQ(halfCopies(damaged), std::vector<std::string>{});

                               RecordingProgress progress;
                               ASSERT_TRUE(REORGANIZ2(progress, folders));
                               closeAll();
                               EXPECT_EQ(readRows(companyFolder() / "LIVCAIXA.DBF").size(), 100u);
                               EXPECT_FALSE(holding(damaged).empty());
                               EXPECT_EQ(halfCopies(damaged), std::vector<std::string>{});
                           });
}

} // namespace
} // namespace vz::data::test
