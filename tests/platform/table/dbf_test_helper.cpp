/*
 * Reads and writes whole files as byte strings for the table tests, parses the fixed 32-byte DBF
 * header into DbfHeaderBytes, checks that header against a field list and the local date, and
 * copies fixture folders into a writable place. headerIsConsistent builds on readDbfHeader, which
 * builds on fileBytes, while writeBytes and copyFixture prepare the files the tests open.
 */
#include "dbf_test_helper.h"

#include "support/temp_folder.h"

#include <ctime>
#include <fstream>

namespace vz::test {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the first argument from being read as a function declaration; a
    // file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

DbfHeaderBytes readDbfHeader(const std::filesystem::path& table)
{
    const std::string bytes = fileBytes(table);
    DbfHeaderBytes h;
    // A file shorter than 32 bytes keeps the all-zero defaults, which headerIsConsistent then
    // reports as a wrong header length, since it always expects at least 34.
    if (bytes.size() < 32)
        return h;
    // Bytes are read as unsigned so values above 0x7F do not sign-extend when shifted into the
    // wider words below.
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    h.version = u(0);
    // The year byte counts from 1900: 124 gives 2024.
    h.year = 1900 + u(1);
    h.month = u(2);
    h.day = u(3);
    // The count is little-endian; the top byte is widened first so shifting a byte of 128 or more
    // by 24 cannot overflow int.
    h.count = u(4) | (u(5) << 8) | (u(6) << 16) | (std::uint32_t(u(7)) << 24);
    h.headerLength = u(8) | (u(9) << 8);
    h.recordLength = u(10) | (u(11) << 8);
    h.flags = u(28);
    h.fileSize = bytes.size();
    h.endsWithEof = !bytes.empty() && bytes.back() == 0x1A;
    return h;
}

::testing::AssertionResult headerIsConsistent(const std::filesystem::path& table, const table::Structure& fields)
{
    const DbfHeaderBytes h = readDbfHeader(table);
    std::uint32_t recordLength = 1;
    for (const auto& f : fields)
        recordLength += static_cast<std::uint32_t>(f.length);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (h.headerLength != 32 * (fields.size() + 1) + 2)
        return ::testing::AssertionFailure() << "header length " << h.headerLength;
    if (h.recordLength != recordLength)
        return ::testing::AssertionFailure() << "record length " << h.recordLength;
    // Integer division drops a trailing end byte: 7 cash-book fields give a header of 258 and
    // records of 125, so 634 bytes give (634 - 258) / 125 = 3 records. recordLength cannot be zero
    // here because it already matched a sum starting at 1.
    const std::uint64_t fromSize = (h.fileSize - h.headerLength) / h.recordLength;
    if (h.count != fromSize)
        return ::testing::AssertionFailure() << "header count " << h.count << ", file holds " << fromSize;
    // The header must carry the local date of the run, not a fixed date.
    if (h.year != local.tm_year + 1900 || h.month != local.tm_mon + 1 || h.day != local.tm_mday)
        return ::testing::AssertionFailure() << "update date " << h.year << "-" << h.month << "-" << h.day;
    if (h.version != 0x03 && h.version != 0xF5)
        return ::testing::AssertionFailure() << "version " << h.version;
    return ::testing::AssertionSuccess();
}

table::Structure cashBookFields()
{
    // These lengths plus the deletion byte make a record length of 125.
    return {{"DATAMOV", 'D', 8, 0}, {"TIPOMOV", 'C', 1, 0}, {"VALORMO", 'N', 19, 2}, {"CODIHIS", 'C', 3, 0},
            {"CODICON", 'C', 3, 0}, {"HISTOR1", 'C', 30, 0}, {"HISTOR2", 'C', 60, 0}};
}

void copyFixture(const std::string& name, const std::filesystem::path& target)
{
    for (const auto& entry : std::filesystem::directory_iterator(fixturesDir() / name)) {
        const auto to = target / entry.path().filename();
        std::filesystem::copy_file(entry.path(), to, std::filesystem::copy_options::overwrite_existing);
        // Owner write is added so the tests can change the copies whatever permissions the fixture
        // files carry.
        std::filesystem::permissions(to, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
}

} // namespace vz::test
