#pragma once
// Shared parts of the index tests: the fixture copied into a temporary
// folder, what the tests need of a DBF (deleted flags, field types), and a
// full walk of a tag.
#include "platform/table/cdx_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vz::table::test {

// Copies the files of fixtures/cdx-peer-1k into the folder, writable.
void copyCdxFixture(const vz::test::TempFolder& folder);

struct DbfFacts {
    std::vector<bool> deleted;             // by record number - 1
    std::map<std::string, char> fieldTypes; // upper-case name -> C, N, D, L, M
};
DbfFacts readDbfFacts(const std::filesystem::path& dbf);

// The type a key expression yields: a bare date or number field gives Date or
// Numeric, anything else Character.
KeyType keyTypeOfExpression(const std::string& expression, const DbfFacts& dbf);
// Sets every tag's key type from its expression over the table.
void setKeyTypesFromDbf(CdxFile& cdx, const DbfFacts& dbf);

std::vector<KeyEntry> walkTag(CdxFile& cdx, int tag);
std::vector<KeyEntry> walkTagBackwards(CdxFile& cdx, int tag);

// A table's index holds exactly its records: the file is sound (checkCdx) and
// every tag has one key per record of the table, deleted ones included, each
// the key of that record as it stands. A flagged file fails.
::testing::AssertionResult indexMatchesTable(const std::filesystem::path& dbf, const std::filesystem::path& cdx);
// The file carries the half-written mark.
bool indexFlagged(const std::filesystem::path& cdx);

} // namespace vz::table::test

namespace vz::table {
// Readable failures: the key in hex and the record number.
void PrintTo(const KeyEntry& entry, std::ostream* out);
} // namespace vz::table
