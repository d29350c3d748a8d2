#pragma once
// Lays out the data folder as an installer would: "DUDUD" at the drive's root
// (the Drive setting) with the DLL folder and its libraries, the bitmaps
// of the ribbon and the dialogs, the opening picture and the opening sound.
// A file already there, whatever the case of its name, is left alone, but for
// "bszip.dll" and "Prev32.dll", which replace an installed file that differs
// (a placeholder or an older build).
#include <QByteArray>

#include <filesystem>
#include <vector>

namespace vz::app {

struct LayoutResult {
    std::vector<std::filesystem::path> created;
    std::vector<std::filesystem::path> failed; // could not be written
};

// The preview's resource library as it is installed in the library folder:
// the binary resource bundle the build packed.
QByteArray previewResourceLibrary();

// Needs a QGuiApplication (the pictures are drawn with fonts).
LayoutResult layDataFolder();

} // namespace vz::app
