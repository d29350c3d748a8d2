#pragma once
// Archives written member by member straight through libzip, for tests that
// need what our writer never makes: names with "\" or "..", links, stored
// (uncompressed) members. Header only: the support libraries stay below the
// zip module.
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vz::test {

struct RawMember {
    std::string name;
    std::string content;
    bool link = false;   // stored as a symbolic link whose target is the content
    bool stored = false; // kept uncompressed, so its bytes can be found in the file
};

inline void writeRawArchive(const std::filesystem::path& path, const std::vector<RawMember>& members)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path.string());
    for (const RawMember& member : members) {
        zip_source_t* source = zip_source_buffer(archive, member.content.data(), member.content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0)
            throw std::runtime_error("cannot add " + member.name);
        const auto at = static_cast<zip_uint64_t>(index);
        if (member.stored)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        if (member.link)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace vz::test
