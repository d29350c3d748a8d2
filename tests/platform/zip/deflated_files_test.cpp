// Members deflated in blocks on several cores against libzip's own deflate
// at level 9 run over each whole file: the same members, names, order,
// method, flags, sizes, checksums and contents, read back by libzip and by
// unzip.
#include "platform/zip/archive_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vz::zip {
namespace {

namespace fs = std::filesystem;

// Rows of a table-like file: repetitive enough to compress as tables do.
std::string tableLike(std::size_t size, std::uint32_t seed)
{
    static const char* const texts[] = {"PAGTO FORNECEDOR ", "RECEBIMENTO CLIENTE ", "ALUGUEL ", "SALARIOS "};
    std::string bytes;
    while (bytes.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        bytes += " 20240" + std::to_string(1 + seed % 9) + (seed % 3 ? "E" : "S") + std::to_string(seed % 100000)
                 + texts[(seed >> 8) % 4] + std::to_string(seed % 977);
    }
    bytes.resize(size);
    return bytes;
}

void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

struct Member {
    std::string name;
    zip_uint16_t method = 0;
    zip_uint16_t flags = 0; // general purpose bits 1-2
    zip_uint64_t size = 0;
    zip_uint64_t compressed = 0;
    zip_uint32_t crc = 0;
    std::string content;   // as libzip inflates it, the checksum checked
    bool operator==(const Member& other) const
    {
        return name == other.name && method == other.method && flags == other.flags && size == other.size
               && crc == other.crc && content == other.content;
    }
};

std::vector<Member> readBack(const fs::path& archive)
{
    std::vector<Member> members;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return members;
    std::ifstream raw(archive, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    std::size_t header = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        Member member{stat.name, stat.comp_method, 0, stat.size, stat.comp_size, stat.crc, {}};
        header = bytes.find("PK\x03\x04", header);
        member.flags = static_cast<zip_uint16_t>(static_cast<unsigned char>(bytes.at(header + 6)) & 0x06);
        ++header;
        member.content.resize(stat.size);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t got = zip_fread(file, member.content.data(), stat.size);
        char more = 0;
        EXPECT_EQ(got, static_cast<zip_int64_t>(stat.size)) << stat.name;
        EXPECT_EQ(zip_fread(file, &more, 1), 0) << stat.name;
        EXPECT_EQ(zip_fclose(file), 0) << stat.name; // the checksum
        members.push_back(std::move(member));
    }
    zip_discard(zip);
    return members;
}

// libzip's own deflate at level 9, one file after the other.
void writeSerial(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& names)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const std::string& name : names) {
        zip_source_t* source = zip_source_file(zip, (folder / name).c_str(), 0, -1);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST(DeflatedFilesTest, ArchiveEqualsLibzipsSerialOneMemberForMember)
{
    test::TempFolder root;
    const fs::path data = root.path() / "DUDUD";
    // Empty, small, exactly one block, a block and a byte, several blocks, and
    // bytes that do not compress.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"VAZIO.DBF", ""},
        {"CONTAS.DBF", tableLike(3000, 1)},
        {"EMP01/LIVCAIXA.DBF", tableLike(1 << 20, 2)},
        {"EMP01/BKPCAIXA.DBF", tableLike((1 << 20) + 1, 3)},
        {"EMP02/LIVCAIXA.DBF", tableLike(3'500'000, 4)},
        {"EMP02/RUIDO.DBF", [] {
             std::string noise(1'300'000, '\0');
             std::uint32_t seed = 7;
             for (char& c : noise)
                 c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
             return noise;
         }()},
    };
    QStringList listed;
    std::vector<std::string> names;
    for (const auto& [name, content] : files) {
        writeFile(data / name, content);
        listed << QString::fromStdString(name);
        names.push_back(name);
    }
    const fs::path ours = root.path() / "nosso.zip";
    const fs::path serial = root.path() / "serial.zip";
    ASSERT_TRUE(addFiles(ours, listed, data, {}));
    writeSerial(serial, data, names);

    const std::vector<Member> got = readBack(ours);
    const std::vector<Member> expected = readBack(serial);
    ASSERT_EQ(got.size(), files.size());
    EXPECT_EQ(got, expected);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        EXPECT_EQ(got[i].method, ZIP_CM_DEFLATE);
        EXPECT_EQ(got[i].flags, 2); // "maximum compression"
        EXPECT_EQ(got[i].content, files[i].second);
        // Blocks cost a few bytes each, level 9 keeps its ratio.
        EXPECT_LE(got[i].compressed, expected[i].compressed + expected[i].compressed / 100 + 64);
    }
    const std::string unzip = "unzip -tqq '" + ours.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(unzip.c_str()), 0);
}

} // namespace
} // namespace vz::zip
