#pragma once
// Shared pieces of the table engine's tests: the header bytes other engines
// read, the cash-book structure, fixture copies and a child process that
// holds a table while the test acts.
#include "platform/table/field_def.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vz::test {

// The DBF header fields another engine relies on.
struct DbfHeaderBytes {
    unsigned version = 0;
    int year = 0, month = 0, day = 0; // last update
    std::uint32_t count = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    unsigned flags = 0;
    std::uint64_t fileSize = 0;
    bool endsWithEof = false;
};
DbfHeaderBytes readDbfHeader(const std::filesystem::path& table);
// True when the header says today, the count the file size gives, a header
// length of 32 × (fields + 1) + 2 and the record length of the fields.
::testing::AssertionResult headerIsConsistent(const std::filesystem::path& table,
                                              const table::Structure& fields);

// A file's bytes, and a file replaced by bytes (removed first: truncating one
// in place makes some file systems flush it, slowing many rounds down).
std::string fileBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The cash book's fields (dates, types, amounts N 19.2, codes, texts).
table::Structure cashBookFields();
// Copies every file of a fixture folder into a writable folder.
void copyFixture(const std::string& name, const std::filesystem::path& target);

// A forked process running an action that holds something (an open, a lock)
// until the test lets it go. The action returns a result byte (0/1), sent
// back once the hold began; the child then waits until release().
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& action);
    ~HoldingChild();
    bool granted() const { return granted_; }
    void release();

private:
    int pid_ = -1;
    int toChild_ = -1;
    bool granted_ = false;
};

// Runs an action in a forked process and returns its result.
bool inChild(const std::function<bool()>& action);

} // namespace vz::test
