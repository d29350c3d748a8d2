#pragma once
// Structural check of an index file, read straight from disk: every tag's
// tree (levels, sibling links, interior key = last key of its child, order,
// counts within the page) and the free list. Used to decide on a rebuild and
// by the tests.
#include "platform/table/index_types.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vz::table {

struct CdxCheckReport {
    std::vector<std::string> problems;         // empty: the file is sound
    std::map<std::string, std::size_t> keyCounts; // per tag name
    bool ok() const { return problems.empty(); }
};

// Key types by tag name (the file does not record them); missing: Character.
CdxCheckReport checkCdx(const std::filesystem::path& path, const std::map<std::string, KeyType>& keyTypes = {});

} // namespace vz::table
