#pragma once
// Shared pieces of the data tests: a drive root in a temporary folder with the
// data folder as working folder, a progress recorder, tables made and read in
// a few lines and file snapshots.
#include "data/table_paths.h"
#include "data/progress.h"
#include "platform/table/field_def.h"
#include "platform/table/workarea.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vz::data::test {

struct RecordingProgress : Progress {
    QStringList texts;
    QStringList titles;
    std::vector<int> totals;
    std::vector<int> positions;
    void setText(const QString& text) override { texts << text; }
    void setTitle(const QString& title) override { titles << title; }
    void setTotal(int total) override { totals.push_back(total); }
    void setPosition(int position) override { positions.push_back(position); }
    void tell(const Notice& notice) override { notices.push_back(notice); }
    std::vector<Notice> notices;
};

using Row = std::map<std::string, std::string>; // field -> value as text, trimmed

// Each test gets its own drive root with the data folder DUDUD as working folder.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dataFolder() const { return root_.path() / "DUDUD"; }
    std::filesystem::path companyFolder() const { return dataFolder() / "EMP01"; }
    const Folders folders{"DUDUD", "EMP01"};

    vz::test::TempFolder root_;

private:
    std::optional<vz::test::ScopedEnv> drive_;
    std::optional<vz::test::ScopedWorkingFolder> workingFolder_;
};

// A table with the fields given and its rows (a value of "*" under the key
// "deleted" marks the row deleted).
void makeTable(const std::filesystem::path& path, const table::Structure& fields,
               const std::vector<Row>& rows);
// Every row in record order, deleted ones included (under "deleted": "*").
std::vector<Row> readRows(const std::filesystem::path& path);
table::Structure readStructure(const std::filesystem::path& path);
// Tag names and keys of an index file, in order ("SEMPRE1=numremp").
std::vector<std::string> readTags(const std::filesystem::path& cdxPath);
// One column in the order of the tag given (1-based), deleted records hidden.
std::vector<std::string> columnInOrder(const std::filesystem::path& path, int order,
                                       const std::string& field);

// The record count of a table's header, read and written as bytes (a writer
// stopped before its header, a file cut short).
std::uint32_t headerCount(const std::filesystem::path& table);
void setHeaderCount(const std::filesystem::path& table, std::uint32_t count);
// Cuts a table file short after its first `records` records.
void cutShort(const std::filesystem::path& table, std::uint32_t records);

// Bytes and modification time of every file below a folder.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> snapshot(const std::filesystem::path& folder);
// Sets every file below the folder an hour back, so that any later write shows
// in its modification time.
void ageFiles(const std::filesystem::path& folder);

} // namespace vz::data::test
