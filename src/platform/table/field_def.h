#pragma once
#include <string>
#include <vector>

namespace vz::table {

// One field of a table structure: type 'C', 'N', 'D', 'L' or 'M'.
struct FieldDef {
    std::string name; // upper case, at most 10 characters
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool operator==(const FieldDef&) const = default;
};

using Structure = std::vector<FieldDef>;

} // namespace vz::table
