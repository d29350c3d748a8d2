#pragma once
// Names of archive members. We store "/" between folders, as the ZIP format
// requires of every writer, so that any reader recreates the folders; archives
// of earlier versions hold "\" and are read with either separator.
#include <QString>

#include <filesystem>

namespace vz::zip {

// The stored name of a listed path: drive and leading separators removed,
// each separator written as "/".
QString storedName(const QString& listedPath);

// The name with "/" for every separator, as names are compared and resolved.
QString normalName(const QString& memberName);

// True when the member stays inside the folder it is extracted into: no "..",
// no absolute path, no drive letter, not empty.
bool nameStaysInside(const QString& memberName);

// A folder entry ("EMP01/"): created, nothing written.
bool namesFolder(const QString& memberName);

// Where a member goes below `folder`, each existing name found whatever its
// case; empty when the name leaves the folder or the way to it passes
// through a link, so nothing is ever written outside the folder.
std::filesystem::path memberTarget(const std::filesystem::path& folder, const QString& memberName);

} // namespace vz::zip
