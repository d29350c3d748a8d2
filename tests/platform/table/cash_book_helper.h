#pragma once
// A small cash book with the four tags of the real one, for the tests of
// writers stopped midway and of the index repairs after them.
#include "platform/table/workarea.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vz::table::test {

inline constexpr std::uint32_t kBookRows = 30;
const std::vector<TagSpec>& bookTags();

// "A07": a letter for the kind of row and two digits.
std::string rowCode(char kind, std::uint32_t n);
// Writes the row's code into CODICON and CODIHIS, and a date and type from n.
void fillRow(WorkArea& area, const std::string& code, std::uint32_t n);
// The book: rows A01..A30 (every fifth deleted) and the four tags.
void makeBook(const std::filesystem::path& table);
// The file with .CDX for .DBF.
std::filesystem::path bookIndex(const std::filesystem::path& table);

} // namespace vz::table::test
