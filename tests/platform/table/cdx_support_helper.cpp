/*
 * Test helpers for index files. They copy the index fixture into a temporary folder and read a
 * DBF's field types and deleted flags straight from its bytes. They derive each tag's key type and
 * walk a tag in either direction. indexMatchesTable rebuilds every tag's keys from the table's
 * records and compares them, in order, with a forward walk, then runs checkCdx on the file. Each
 * tag's key type is set on the CDX before its walk.
 */
#include "cdx_support_helper.h"

#include "platform/table/cdx_check.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_page.h"
#include "platform/table/dbf_file.h"
#include "platform/table/key_maker.h"
#include "platform/table/table_error.h"
#include "platform/table/workarea_record.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vz::table::test {

void copyCdxFixture(const vz::test::TempFolder& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(vz::test::fixturesDir() / "cdx-peer-1k")) {
        const auto target = folder.file(entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing);
        // The permissions replace whatever mode the copy kept, so a fixture stored read-only can
        // still be written by the tests.
        std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

DbfFacts readDbfFacts(const std::filesystem::path& dbf)
{
    std::ifstream in(dbf, std::ios::binary);
    // A missing or unreadable file yields an empty string, which the size check below turns into
    // an error.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 32)
        throw std::runtime_error("short DBF " + dbf.string());
    // Little-endian 16-bit read: bytes 0x02, 0x01 at the offset give 258.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8); };
    const std::size_t headerLength = static_cast<std::size_t>(u16(8));
    const std::size_t recordLength = static_cast<std::size_t>(u16(10));
    DbfFacts facts;
    // Field descriptors are 32 bytes each from offset 32. The scan stops at the 0x0D end mark or
    // when the next descriptor would pass the header length.
    for (std::size_t at = 32; at + 32 <= headerLength && bytes[at] != '\x0D'; at += 32) {
        std::string name = bytes.substr(at, 11);
        // The name is the first 11 bytes, cut at the first NUL; the type letter sits at byte 11.
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        facts.fieldTypes[name] = bytes[at + 11];
    }
    // Only whole records count, so a trailing end-of-file byte or a torn record adds no flag; a
    // leading '*' marks a record deleted.
    for (std::size_t at = headerLength; at + recordLength <= bytes.size(); at += recordLength)
        facts.deleted.push_back(bytes[at] == '*');
    return facts;
}

KeyType keyTypeOfExpression(const std::string& expression, const DbfFacts& dbf)
{
    std::string name;
    // The whole expression, upper-cased, is looked up as a field name, so only a bare field
    // matches. "DTOS(DATAMOV)" or a logical or memo field gives Character.
    for (char c : expression)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = dbf.fieldTypes.find(name);
    if (it == dbf.fieldTypes.end())
        return KeyType::Character;
    return it->second == 'D' ? KeyType::Date : it->second == 'N' ? KeyType::Numeric : KeyType::Character;
}

void setKeyTypesFromDbf(CdxFile& cdx, const DbfFacts& dbf)
{
    const auto tags = cdx.tags();
    for (std::size_t i = 0; i < tags.size(); ++i)
        cdx.setKeyType(static_cast<int>(i), keyTypeOfExpression(tags[i].keyExpression, dbf));
}

std::vector<KeyEntry> walkTag(CdxFile& cdx, int tag)
{
    std::vector<KeyEntry> entries;
    // Each step asks for the entry after the one just read, ending when none is returned.
    for (auto e = cdx.first(tag); e; e = cdx.next(tag, *e))
        entries.push_back(*e);
    return entries;
}

std::vector<KeyEntry> walkTagBackwards(CdxFile& cdx, int tag)
{
    std::vector<KeyEntry> entries;
    for (auto e = cdx.last(tag); e; e = cdx.prev(tag, *e))
        entries.push_back(*e);
    return entries;
}

::testing::AssertionResult indexMatchesTable(const std::filesystem::path& dbfPath, const std::filesystem::path& cdxPath)
{
    try {
        const auto dbf = DbfFile::open(dbfPath, OpenMode::Shared);
        const auto cdx = CdxFile::open(cdxPath, OpenMode::Shared);
        const std::uint32_t count = dbf->recordCount();
        std::string record;
        std::map<std::string, KeyType> types;
        const auto tags = cdx->tags();
        for (std::size_t t = 0; t < tags.size(); ++t) {
            KeyMaker maker(*dbf, tags[t].keyExpression);
            // The type comes from evaluating the expression on a blank record, then the maker pads
            // or formats keys to the tag's key length.
            const KeyType type = keyTypeOf(maker.expression().evaluate(RecordView(*dbf, dbf->blankRecord())));
            maker.setFormat(type, tags[t].keyLength);
            cdx->setKeyType(static_cast<int>(t), type);
            types[tags[t].name] = type;
            std::vector<KeyEntry> expected;
            // Every record from 1 to the count is keyed, deleted ones included.
            for (std::uint32_t r = 1; r <= count; ++r) {
                dbf->readRecord(r, record);
                expected.push_back({maker.make(record), r});
            }
            // Equal keys are ordered by compareEntry, which also takes the record numbers.
            std::sort(expected.begin(), expected.end(), [](const KeyEntry& a, const KeyEntry& b) {
                return compareEntry(a.key, a.recno, b.key, b.recno) < 0;
            });
            const auto actual = walkTag(*cdx, static_cast<int>(t));
            if (actual.size() != expected.size())
                return ::testing::AssertionFailure() << "tag " << tags[t].name << " holds " << actual.size()
                                                     << " keys for " << count << " records";
            // The sizes are already equal, so the walk over expected cannot run past its end.
            const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin());
            if (differ.first != actual.end())
                return ::testing::AssertionFailure() << "tag " << tags[t].name << ": key of record "
                                                     << differ.first->recno << " where record "
                                                     << differ.second->recno << " belongs";
        }
        // The checker gets each tag's key type by tag name.
        const auto report = checkCdx(cdxPath, types);
        if (!report.ok())
            return ::testing::AssertionFailure() << report.problems.front();
    } catch (const TableError& e) {
        return ::testing::AssertionFailure() << e.what();
    }
    return ::testing::AssertionSuccess();
}

bool indexFlagged(const std::filesystem::path& cdx)
{
    std::ifstream in(cdx, std::ios::binary);
    // Only the header up to the mark and its 4 bytes is read; a file shorter than that fails the
    // read and counts as not flagged.
    std::string header(kCdxWritingMarkAt + 4, '\0');
    return in.read(header.data(), static_cast<std::streamsize>(header.size())) && cdxHalfWritten(header);
}

} // namespace vz::table::test

void vz::table::PrintTo(const KeyEntry& entry, std::ostream* out)
{
    static const char hex[] = "0123456789ABCDEF";
    *out << '[';
    // Each key byte prints as two hex digits, high nibble first: 0x4A gives "4A".
    for (unsigned char c : entry.key)
        *out << hex[c >> 4] << hex[c & 15];
    *out << " #" << entry.recno << ']';
}
