#pragma once
// Lays out the data folder as an installer would: "DUDUD" at the drive's root
// (the Drive setting) with the DLL folder and its libraries, the bitmaps
// of the ribbon and the dialogs, the opening picture and the opening sound.
// A file already there, whatever the case of its name, is left alone; only
// the libraries we build replace an installed file that differs (a
// placeholder or an older build).
#include <filesystem>
#include <vector>

namespace vz::layout {

struct LayoutResult {
    std::vector<std::filesystem::path> created;
    std::vector<std::filesystem::path> failed; // could not be written
};

// Needs a QGuiApplication (the pictures are drawn with fonts). The libraries
// built by this project ("bszip.dll") are taken from `builtLibraries`; with
// no folder given none is installed.
LayoutResult layDataFolder(const std::filesystem::path& builtLibraries = {});

} // namespace vz::layout
