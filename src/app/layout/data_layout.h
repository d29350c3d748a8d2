#pragma once
// Lays out the data folder as an installer would: "DUDUD" at the drive's root
// (the Drive setting) with the DLL folder and its libraries, the bitmaps
// of the ribbon and the dialogs, the opening picture and the opening sound.
// A file already there, whatever the case of its name, is left alone, but for
// "bszip.dll", which replaces an installed file that differs (a placeholder
// or an older build).
#include <filesystem>
#include <vector>

namespace vz::layout {

struct LayoutResult {
    std::vector<std::filesystem::path> created;
    std::vector<std::filesystem::path> failed; // could not be written
};

// Needs a QGuiApplication (the pictures are drawn with fonts).
LayoutResult layDataFolder();

} // namespace vz::layout
