#include "platform/zip/archive_files.h"

#include "platform/zip/zip_handle.h"

namespace vz::zip {

std::optional<QStringList> memberNames(const std::filesystem::path& archive)
{
    ZipHandle zip(archive, ZIP_RDONLY);
    if (!zip)
        return std::nullopt;
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(zip.nameAt(static_cast<zip_uint64_t>(i)));
    return names;
}

} // namespace vz::zip
