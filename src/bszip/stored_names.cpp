/*
 * Normalizes member names and maps them onto paths for extraction. storedName both shapes the
 * names zOrderFile stores and checks the names zExtractAll reads, so one rule covers both
 * directions. extractTarget builds on it, adding the check for links.
 */
#include "stored_names.h"

#include <cctype>
#include <sstream>
#include <system_error>

namespace vz::bszip {

namespace fs = std::filesystem;

std::string bareName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> storedName(const std::string& name)
{
    std::string text = name;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    // A leading drive letter is dropped, so "C:\dados\x.dbf" becomes "dados/x.dbf" once the empty
    // part left by the separator is skipped.
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        text.erase(0, 2);
    std::string stored;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == ".")
            continue;
        // Any ".." refuses the whole name, even one that would stay inside, such as "a/../b".
        if (part == "..")
            return std::nullopt;
        stored += stored.empty() ? part : "/" + part;
    }
    if (stored.empty())
        return std::nullopt;
    return stored;
}

std::optional<fs::path> extractTarget(const fs::path& folder, const std::string& member, bool keepFolders)
{
    const std::optional<std::string> stored = storedName(member);
    if (!stored)
        return std::nullopt;
    const fs::path relative = keepFolders ? fs::path(*stored) : fs::path(bareName(*stored));
    fs::path target = folder;
    for (const fs::path& part : relative) {
        target /= part;
        std::error_code error;
        // Each step of the path is checked, the final target included, so a link anywhere below
        // folder refuses the member.
        if (fs::is_symlink(fs::symlink_status(target, error)))
            return std::nullopt;
    }
    return target;
}

} // namespace vz::bszip
