#pragma once
// Shared parts of the table engine's tests: the header bytes other engines
// read, the cash-book structure, fixture copies and a child process that
// holds a table while the test acts.
#include "platform/table/field_def.h"
#include "support/holding_child.h" // the child process that holds a table

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

} // namespace vz::test
