#pragma once
// The engine's write paths run over the small cash book (cash_book_helper.h),
// and what must hold after one of them was stopped or met a failing disk: the
// rows it committed, the book's own rows, a header that counts the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vz::table::test {

inline constexpr std::uint32_t kRewritten = 6; // the rewrite path rewrites records 1..6

// Record `recno` holds `code` (recno 0: some live record does).
struct CommittedRow {
    std::uint32_t recno = 0;
    std::string code;
};
// Told of each row once its commit returned.
using Committed = std::function<void(std::uint32_t recno, const std::string& code)>;

struct BookWritePath {
    const char* name;
    std::function<void(const std::filesystem::path& table, const Committed& committed)> write;
};
// Shared append, shared locked rewrite, exclusive batches, pack, tag build,
// full reindex.
const std::vector<BookWritePath>& bookWritePaths();

// The book made once in a folder of its own, and a round's folder that
// start() fills with a fresh copy of it before each run.
class BookRounds {
public:
    explicit BookRounds(const std::filesystem::path& under);
    void start() const;
    const std::filesystem::path& folder() const { return round_; }
    std::filesystem::path table() const { return round_ / "LIVCAIXA.DBF"; }
    std::filesystem::path index() const { return round_ / "LIVCAIXA.CDX"; }

private:
    std::filesystem::path book_;
    std::filesystem::path round_;
};

struct Rows {
    std::map<std::uint32_t, std::string> codeAt; // every record
    std::multiset<std::string> live;
};
Rows readRows(const std::filesystem::path& table);

// Every committed row is there, and every live row of the book is live still,
// once (a pack renumbers them; the rewrite path changes rows 1..kRewritten).
::testing::AssertionResult committedRowsPresent(const std::filesystem::path& table,
                                                const std::vector<CommittedRow>& committed);
// The header's record count as another engine checks it: the whole records
// the file holds.
::testing::AssertionResult countAsTheFileHolds(const std::filesystem::path& table);
// A scratch file (".tmp") is left in the folder.
bool scratchLeft(const std::filesystem::path& folder);

} // namespace vz::table::test
