#include "platform/table/engine_paths.h"

#include "platform/table/ascii_case.h"

#include <cctype>
#include <string>

namespace vz::table {
namespace {

bool isLower(const std::string& text)
{
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return std::islower(static_cast<unsigned char>(c));
    return false;
}

// Tries the name as given, then with the extension added, in the case of the
// name, upper and lower case.
std::filesystem::path resolve(const std::filesystem::path& path, const std::string& upperExt)
{
    std::error_code ec;
    if (path.has_extension() && std::filesystem::is_regular_file(path, ec))
        return path;
    const auto folder = path.parent_path();
    const std::string base = path.has_extension() ? path.stem().string() : path.filename().string();
    const std::string ext = path.has_extension() ? path.extension().string() : upperExt;
    const bool lower = isLower(base);
    const std::filesystem::path candidates[] = {
        folder / (base + (lower ? lowerAscii(ext) : upperAscii(ext))),
        folder / (upperAscii(base) + upperAscii(ext)),
        folder / (lowerAscii(base) + lowerAscii(ext)),
    };
    for (const auto& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    return candidates[0];
}

} // namespace

std::filesystem::path resolveTablePath(const std::filesystem::path& path)
{
    return resolve(path, ".DBF");
}

std::filesystem::path resolveIndexPath(const std::filesystem::path& path)
{
    return resolve(path, ".CDX");
}

std::filesystem::path structuralIndexPath(const std::filesystem::path& tablePath)
{
    auto base = tablePath;
    base.replace_extension();
    const std::string ext = tablePath.extension().string();
    const bool lower = !ext.empty() && isLower(ext);
    const auto own = base.string() + (lower ? ".cdx" : ".CDX");
    const auto other = base.string() + (lower ? ".CDX" : ".cdx");
    std::error_code ec;
    if (!std::filesystem::exists(own, ec) && std::filesystem::exists(other, ec))
        return other;
    return own;
}

} // namespace vz::table
