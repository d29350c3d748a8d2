#pragma once
// What a backup stopped midway left beside our archives ("Dudud.zip" and the
// companies' "EMP" + number + ".zip"): removed, when no process holds it, at
// each backup into a folder and at start-up in the data folder.
#include <QString>

#include <filesystem>

namespace vz::backup {

// `archive`, when given, is taken for ours too (the archive being written).
void removeArchiveLeftovers(const std::filesystem::path& folder, const QString& archive = {});

} // namespace vz::backup
