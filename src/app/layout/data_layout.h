#pragma once
// Lays out the data folder as an installer would: "DUDUD" at the drive's root
// (the Drive setting) with the DLL folder and its libraries (the preview's
// resource library replaced when it is not the build's own), the bitmaps
// of the ribbon and the dialogs, the opening picture and the opening sound.
// A file already there, whatever the case of its name, is left alone.
#include <QByteArray>

#include <filesystem>
#include <vector>

namespace vz::layout {

struct LayoutResult {
    std::vector<std::filesystem::path> created;
    std::vector<std::filesystem::path> failed; // could not be written
};

// The preview's resource library as it is installed in the library folder:
// the binary resource bundle the build packed.
QByteArray previewResourceLibrary();

// Needs a QGuiApplication (the pictures are drawn with fonts).
LayoutResult layDataFolder();

} // namespace vz::layout
