#include "data/table_paths.h"

#include "platform/os/paths.h"

namespace vz::data {

namespace {

std::string folderPath(const TableDef& def, const Folders& folders)
{
    std::string path = "\\" + folders.tmae;
    if (def.folder == Folder::Company)
        path += "\\" + folders.temp;
    return path;
}

} // namespace

std::string programFile(const TableDef& def, const Folders& folders, std::string_view extension)
{
    return folderPath(def, folders) + "\\" + def.name + std::string(extension);
}

std::filesystem::path tableFile(const TableDef& def, const Folders& folders,
                                std::string_view extension)
{
    return os::resolve(programFile(def, folders, extension));
}

std::filesystem::path tableFolder(const TableDef& def, const Folders& folders)
{
    return os::resolve(folderPath(def, folders));
}

} // namespace vz::data
