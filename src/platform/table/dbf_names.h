#pragma once
// Field, tag and alias names compare in upper case (ASCII only: table bytes
// above 127 are code-page text, never part of a name).
#include <cctype>
#include <string>
#include <string_view>

namespace vz::table {

inline std::string upperName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace vz::table
