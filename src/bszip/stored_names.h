#pragma once
// The names members are stored under, and where a member goes on extraction.
#include <filesystem>
#include <optional>
#include <string>

namespace vz::bszip {

// The file name after the path's last "/" or "\".
std::string bareName(const std::string& path);

// The name as stored: "/" between folders, no drive, no leading separator;
// std::nullopt when it is empty or climbs out with "..".
std::optional<std::string> storedName(const std::string& name);

// Where a member goes below `folder`: its stored folders kept or dropped.
// std::nullopt when the name is unsafe or the way below `folder` passes
// through a link, so nothing is ever written outside the folder.
std::optional<std::filesystem::path> extractTarget(const std::filesystem::path& folder, const std::string& member,
                                                   bool keepFolders);

} // namespace vz::bszip
