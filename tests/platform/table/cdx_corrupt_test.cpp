// Damaged index files: truncated, overwritten, looping, and thousands of
// random mutations of the fixture files give TableError, never a crash or a hang.
#include "cdx_support_helper.h"
#include "platform/table/cdx_check.h"
#include "platform/table/table_error.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

using namespace vz::table;
using namespace vz::table::test;

namespace {

// Binary mode keeps every byte as stored, so the damages below work on the exact file image.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncating first matters when a damage shortens the image: without it the old tail of a longer
// earlier image would stay in the file.
void writeAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stores v little-endian in bytes at..at+3, for example 0x401 becomes 01 04 00 00; operator[] does
// no bounds check, so the caller keeps at + 4 within the string.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Big-endian counterpart of putLe32: 0xE00 becomes 00 0E 00 00 … written as 00 00 0E 00 at
// at..at+3.
void putBe32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// Opens and walks every tag both ways and seeks, as a reader would.
void exercise(const std::filesystem::path& path)
{
    // The open itself may already throw; after it, each tag is walked both ways and sought, and
    // its first entry is inserted again so the update path also runs over the damaged pages.
    auto cdx = CdxFile::open(path, OpenMode::Shared);
    for (std::size_t t = 0; t < cdx->tags().size(); ++t) {
        const int tag = static_cast<int>(t);
        walkTag(*cdx, tag);
        walkTagBackwards(*cdx, tag);
        cdx->seek(tag, "0");
        if (auto e = cdx->first(tag))
            cdx->insertKey(tag, *e);
    }
}

// The outcome of reading a damaged file: no crash, and a TableError if anything.
void expectNoCrash(const std::filesystem::path& path)
{
    // Only TableError is absorbed; any other exception escapes and fails the test, as a crash or a
    // hang would.
    try {
        exercise(path);
    } catch (const TableError&) {
    }
    // The structural check runs on the same damaged file outside the try, so it must return a
    // report rather than throw; the report itself is not inspected.
    checkCdx(path);
}

class CdxCorrupt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from fresh fixture copies; damaged images go to a separate BROKEN.CDX,
        // so original stays the untouched LIVCAIXA.CDX bytes for every damage and round.
        copyCdxFixture(folder);
        original = readAll(folder.file("LIVCAIXA.CDX"));
        path = folder.file("BROKEN.CDX");
    }
    vz::test::TempFolder folder;
    std::string original;
    std::filesystem::path path;
};

TEST_F(CdxCorrupt, DamagedStructuresAreReportedAsCorrupt)
{
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages{
        {"truncated header", [](std::string& b) { b.resize(700); }},
        {"truncated pages", [](std::string& b) { b.resize(0x1000); }},
        {"directory root beyond the file", [](std::string& b) { putLe32(b, 0, 0x7FFFF000); }},
        {"directory root unaligned", [](std::string& b) { putLe32(b, 0, 0x401); }},
        {"key length zero", [](std::string& b) { b[0x60C] = 0; }},
        {"key length too big", [](std::string& b) { b[0x60C] = char(0xF4); b[0x60D] = 1; }},
        {"interior page is its own child", [](std::string& b) { putBe32(b, 0xE00 + 12 + 8 + 4, 0xE00); }},
        {"leaf count beyond the page", [](std::string& b) { b[0xA02] = char(0xFF); b[0xA03] = 0x7F; }},
        {"leaf bit layout impossible", [](std::string& b) { b[0xA14] = 40; }},
        {"leaf right sibling is itself", [](std::string& b) { putLe32(b, 0xA08, 0xA00); b[0xE02] = 1; }},
        {"garbage page", [](std::string& b) { std::fill(b.begin() + 0xE00, b.begin() + 0x1000, '\xA5'); }},
        {"half-written mark", [](std::string& b) { b.replace(20, 4, "VZW!"); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // Every damage starts from a clean copy, so no two damages combine.
        std::string bytes = original;
        d.apply(bytes);
        writeAll(path, bytes);
        EXPECT_THROW(exercise(path), TableError);
        // Besides throwing on use, the structural check, told LIVCAI1 is a date tag, must also
        // report problems.
        EXPECT_FALSE(checkCdx(path, {{"LIVCAI1", KeyType::Date}}).ok());
    }
}

TEST_F(CdxCorrupt, RandomMutationsNeverCrash)
{
    std::mt19937 random(1234);
    const std::string files[] = {original, readAll(folder.file("HISTORIC.CDX"))};
    // 2500 rounds alternate between the two fixtures; the fixed seed 1234 makes every run mutate
    // the same way.
    for (int round = 0; round < 2500; ++round) {
        std::string bytes = files[round % 2];
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position is drawn against the current size, which an earlier truncation in this
            // round may have shrunk.
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(random()); break;
            case 1: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
            // Writes a random offset that lies within the file at a position rounded down to a
            // multiple of 4.
            case 2: putLe32(bytes, at & ~std::size_t(3), static_cast<std::uint32_t>(random() % bytes.size())); break;
            // Keeps at least one byte, so the next modulo by bytes.size() never divides by zero.
            case 3: bytes.resize(std::max<std::size_t>(at, 1)); break;
            }
        }
        writeAll(path, bytes);
        expectNoCrash(path);
    }
}

} // namespace
