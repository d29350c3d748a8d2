#pragma once
// Archives written member by member straight through libzip, for tests that
// need what our writer never makes: names with "\" or "..", links, stored
// (uncompressed) members; and archives read back the same way, to see what a
// writer made. Header only: the support libraries stay below the zip module.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

    bool operator==(const RawMember&) const = default;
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

// Makes the archive's member `name` declare `size` bytes unpacked (and, when
// given, the checksum `crc`), in its central and its local header alike,
// whatever its packed bytes inflate to: what a hostile writer makes of a
// highly compressible member to pass for a small one. Archives without ZIP64
// records only.
inline void declareUnpackedSize(const std::filesystem::path& path, const std::string& name, std::uint32_t size,
                                std::optional<std::uint32_t> crc = {})
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto number = [&](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
        return value;
    };
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bool found = false;
    for (auto at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        if (bytes.compare(at + 46, number(at + 28, 2), name) != 0 || number(at + 28, 2) != name.size())
            continue;
        const std::size_t local = number(at + 42, 4);
        put(at + 24, size); // the central header's unpacked size
        put(local + 22, size); // the local header's
        if (crc) {
            put(at + 16, *crc);
            put(local + 14, *crc);
        }
        found = true;
    }
    if (!found)
        throw std::runtime_error("no member " + name + " in " + path.string());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every member in archive order, as libzip reads it (names as stored, links
// not told apart); empty when the archive cannot be read or fails its checks.
inline std::vector<RawMember> readRawArchive(const std::filesystem::path& path)
{
    std::vector<RawMember> members;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto at = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_index(archive, at, 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, at, 0);
        const bool whole = file && zip_fread(file, content.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        if (file)
            zip_fclose(file);
        if (!whole)
            throw std::runtime_error("cannot read " + std::string(stat.name) + " of " + path.string());
        members.push_back({stat.name, content, false, stat.comp_method == ZIP_CM_STORE});
    }
    zip_discard(archive);
    return members;
}

} // namespace vz::test
