#include "platform/table/engine_paths.h"

#include "platform/text/ascii_case.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vz::table {
namespace {

namespace fs = std::filesystem;

bool isLower(std::string_view text)
{
    for (char c : text)
        if (text::asciiUpper(c) != text::asciiLower(c))
            return c == text::asciiLower(c);
    return false;
}

bool isFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The file of the folder whose name is `name` in another spelling; the first
// in name order when several are (only a case-sensitive folder can hold them).
std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    std::vector<std::string> matches;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (text::equalsIgnoringCase(entry, name) && isFile(it->path()))
            matches.push_back(entry);
    }
    if (matches.empty())
        return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

// The name with `preferred` tried first, then upper and lower case, then any
// other spelling the folder holds; `preferred` itself when none exists.
fs::path existingSpelling(const fs::path& preferred)
{
    const auto folder = preferred.parent_path();
    const std::string name = preferred.filename().string();
    for (const auto& candidate : {preferred, folder / text::upperAscii(name), folder / text::lowerAscii(name)})
        if (isFile(candidate))
            return candidate;
    return findIgnoringCase(folder, name).value_or(preferred);
}

// The name as given when it exists; else with the extension (given or added)
// in the case of the base name, in any spelling the folder holds.
fs::path resolve(const fs::path& path, const std::string& upperExt)
{
    if (path.has_extension() && isFile(path))
        return path;
    const std::string base = path.has_extension() ? path.stem().string() : path.filename().string();
    const std::string ext = path.has_extension() ? path.extension().string() : upperExt;
    return existingSpelling(path.parent_path() / (base + (isLower(base) ? text::lowerAscii(ext) : text::upperAscii(ext))));
}

} // namespace

fs::path resolveTablePath(const fs::path& path)
{
    return resolve(path, ".DBF");
}

fs::path resolveIndexPath(const fs::path& path)
{
    return resolve(path, ".CDX");
}

fs::path companionPath(const fs::path& tablePath, std::string_view upperExtension)
{
    const bool lower = isLower(tablePath.extension().string());
    auto own = tablePath;
    own.replace_extension(lower ? text::lowerAscii(upperExtension) : std::string(upperExtension));
    return existingSpelling(own);
}

fs::path structuralIndexPath(const fs::path& tablePath)
{
    return companionPath(tablePath, ".CDX");
}

} // namespace vz::table
