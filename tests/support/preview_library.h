#pragma once
// The text preview's resource library, "Prev32.dll", written into a data
// folder's DLL folder as the layout tool lays it out. Header-only: the
// programs that include it link the layout module.
#include "app/layout/data_layout.h"

#include <QFile>

#include <filesystem>

namespace vz::test {

// Whether the library was written whole.
inline bool installPreviewLibrary(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path library = dataFolder / "DLL";
    std::filesystem::create_directories(library);
    QFile dll(QString::fromStdString((library / "Prev32.dll").string()));
    const QByteArray bytes = app::previewResourceLibrary();
    return dll.open(QIODevice::WriteOnly) && dll.write(bytes) == bytes.size();
}

} // namespace vz::test
