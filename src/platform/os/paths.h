#pragma once
// The data folder and the Windows-style paths the program writes, mapped onto
// this file system: a backslash is a separator, "\..." and "C:\..." start at
// the current drive's root, anything else at the working folder, and each
// name that exists is found whatever its case.
#include <QString>

#include <filesystem>
#include <string_view>

namespace vz::os {

// Name of the data folder at the drive's root.
inline constexpr std::string_view kDataFolderName = "DUDUD";

// Root of the current drive (the Drive setting).
std::filesystem::path driveRoot();

// The data folder: the drive's root + "DUDUD" (found whatever its case).
std::filesystem::path dataFolder();

// Makes the data folder the working folder; false when it does not exist or
// cannot be entered (the working folder is then unchanged).
bool enterDataFolder();

// The real path of a path as the program spells it ("\DUDUD\EMP01\LIVCAIXA.DBF",
// "C:\desenv.sys", ".\DLL\DLLINSCE32.DLL", "bkpcaixa.dbf"). A path that starts
// with "/" is already a path of this system (a folder the operator chose).
// Names that do not exist keep the caller's spelling; ".." never climbs above
// the drive's root. Text is UTF-8.
std::filesystem::path resolve(std::string_view windowsPath);
std::filesystem::path resolve(const QString& windowsPath);
inline std::filesystem::path resolve(const char* windowsPath) { return resolve(std::string_view(windowsPath)); }

} // namespace vz::os
