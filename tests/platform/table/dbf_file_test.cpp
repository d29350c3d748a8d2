// The DBF and FPT files on their own: bytes written, values read back, and
// damaged files refused with TableError.
#include "dbf_test_helper.h"

#include "platform/table/dbf_field_codec.h"
#include "platform/table/dbf_file.h"
#include "platform/table/fpt_file.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace vz::table {
namespace {

using test::TempFolder;



TEST(DbfFile, CreatedTableHasTheHeaderOtherEnginesRead)
{
    TempFolder folder;
    const auto path = folder.file("LIVCAIXA.DBF");
    DbfFile::create(path, test::cashBookFields());
    const auto h = test::readDbfHeader(path);
    EXPECT_EQ(h.version, 0x03u);
    EXPECT_EQ(h.headerLength, 258u);
    EXPECT_EQ(h.recordLength, 125u);
    EXPECT_EQ(h.count, 0u);
    EXPECT_EQ(h.flags, 0u);
    EXPECT_TRUE(h.endsWithEof);
    EXPECT_EQ(h.fileSize, 259u);
    EXPECT_TRUE(test::headerIsConsistent(path, test::cashBookFields()));
    const std::string bytes = test::fileBytes(path);
    EXPECT_EQ(bytes.substr(32, 8), std::string("DATAMOV\0", 8));
    EXPECT_EQ(bytes[32 + 11], 'D');
    EXPECT_EQ(static_cast<unsigned char>(bytes[96 + 16]), 19); // VALORMO width
    EXPECT_EQ(bytes[96 + 17], 2);                             // and decimals
    EXPECT_EQ(bytes[256], 0x0D);

    const auto dbf = DbfFile::open(path, OpenMode::Shared);
    EXPECT_EQ(dbf->fields(), test::cashBookFields());
    EXPECT_EQ(dbf->recordCount(), 0u);
    EXPECT_EQ(dbf->fieldIndex("valormo"), 2);
    EXPECT_FALSE(dbf->fieldIndex("VALOR"));
}

TEST(DbfFile, MemoTableGetsVersionF5AndAnFpt)
{
    TempFolder folder;
    const auto path = folder.file("prev.dbf");
    DbfFile::create(path, {{"LINHA", 'N', 6, 0}, {"TEXTO", 'M', 10, 0}});
    EXPECT_EQ(test::readDbfHeader(path).version, 0xF5u);
    ASSERT_TRUE(std::filesystem::exists(folder.file("prev.fpt")));
    const std::string fpt = test::fileBytes(folder.file("prev.fpt"));
    ASSERT_EQ(fpt.size(), 512u);
    EXPECT_EQ(static_cast<unsigned char>(fpt[3]), 8); // next free block: 512 / 64
    EXPECT_EQ(static_cast<unsigned char>(fpt[7]), 64);
}

TEST(DbfFile, InvalidStructuresAreRefused)
{
    TempFolder folder;
    const std::vector<Structure> bad = {
        {},
        {{"", 'C', 1, 0}},
        {{"NOME_LONGO_DEMAIS", 'C', 1, 0}},
        {{"1CAMPO", 'C', 1, 0}},
        {{"A", 'X', 1, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'C', 300, 0}},
        {{"A", 'N', 5, 4}},
        {{"A", 'D', 6, 0}},
        {{"A", 'L', 2, 0}},
        {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}},
    };
    for (const auto& fields : bad) {
        try {
            DbfFile::create(folder.file("X.DBF"), fields);
            ADD_FAILURE() << "accepted a structure of " << fields.size() << " fields";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Kind::Usage);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("X.DBF")));
}

TEST(DbfFieldCodec, ValuesRoundTripThroughTheirStoredText)
{
    struct Case {
        FieldDef field;
        Value value;
        std::string stored;
    };
    const Case cases[] = {
        {{"V", 'N', 19, 2}, Value(Decimal(1325617, 2)), "           13256.17"},
        {{"V", 'N', 19, 2}, Value(Decimal(-5, 2)), "              -0.05"},
        {{"V", 'N', 19, 2}, Value(Decimal(10000000000000ll)), "  10000000000000.00"},
        {{"V", 'N', 6, 0}, Value(Decimal(42)), "    42"},
        {{"V", 'N', 6, 2}, Value(Decimal(0, 2)), "  0.00"},
        {{"D", 'D', 8, 0}, Value(*Date::fromYmd(2024, 2, 29)), "20240229"},
        {{"D", 'D', 8, 0}, Value(Date()), "        "},
        {{"L", 'L', 1, 0}, Value(true), "T"},
        {{"L", 'L', 1, 0}, Value(false), "F"},
        {{"C", 'C', 5, 0}, Value("AB"), "AB   "},
        {{"C", 'C', 5, 0}, Value("\xC7\xC3O"), "\xC7\xC3O  "},
    };
    for (const auto& c : cases) {
        std::string out(static_cast<std::size_t>(c.field.length), '?');
        encodeField(c.field, c.value, out.data());
        EXPECT_EQ(out, c.stored);
        const Value back = decodeField(c.field, out);
        if (c.field.type == 'C')
            EXPECT_EQ(back.bytes(), c.stored);
        else
            EXPECT_EQ(back, c.value) << c.stored;
    }
}

TEST(DbfFieldCodec, RoundsToTheFieldDecimalsAndReadsForeignText)
{
    const FieldDef amount{"V", 'N', 10, 2};
    std::string out(10, ' ');
    encodeField(amount, Value(Decimal(12345, 3)), out.data()); // 12.345
    EXPECT_EQ(out, "     12.35");
    EXPECT_EQ(decodeField(amount, "          ").decimal(), Decimal(0));
    EXPECT_EQ(decodeField(amount, "       7  ").decimal(), Decimal(7));
    EXPECT_EQ(decodeField(amount, "  garbage ").decimal(), Decimal(0));
    EXPECT_TRUE(decodeField({"D", 'D', 8, 0}, "2024023x").date().isEmpty());
    EXPECT_FALSE(decodeField({"L", 'L', 1, 0}, "?").logical());
    EXPECT_TRUE(decodeField({"L", 'L', 1, 0}, "y").logical());
}

TEST(DbfFieldCodec, WrongTypesAndOverflowAreRefusedWithoutWriting)
{
    struct Case {
        FieldDef field;
        Value value;
    };
    const Case cases[] = {
        {{"V", 'N', 5, 2}, Value(Decimal(100000))},
        {{"V", 'N', 3, 0}, Value(Decimal(-100))},
        {{"V", 'N', 5, 0}, Value("12")},
        {{"C", 'C', 5, 0}, Value(Decimal(1))},
        {{"D", 'D', 8, 0}, Value("20240101")},
        {{"L", 'L', 1, 0}, Value("T")},
    };
    for (const auto& c : cases) {
        std::string out(static_cast<std::size_t>(c.field.length), '#');
        EXPECT_THROW(encodeField(c.field, c.value, out.data()), TableError);
        EXPECT_EQ(out, std::string(out.size(), '#'));
    }
}

TEST(FptFile, MemosRoundTripAndDamagedBlocksAreRefused)
{
    TempFolder folder;
    const auto path = folder.file("M.FPT");
    std::uint32_t first = 0, second = 0;
    {
        FptFile fpt = FptFile::create(path);
        first = fpt.write("linha 1\r\nlinha 2");
        second = fpt.write(std::string(200, 'x'));
        EXPECT_EQ(fpt.write(""), 0u);
    }
    EXPECT_EQ(first, 8u);
    EXPECT_EQ(second, 9u); // 8 + 16 bytes fit one block of 64
    FptFile fpt = FptFile::open(path);
    EXPECT_EQ(fpt.read(first), "linha 1\r\nlinha 2");
    EXPECT_EQ(fpt.read(second), std::string(200, 'x'));
    EXPECT_EQ(fpt.read(0), "");
    EXPECT_THROW(fpt.read(1), TableError);     // inside the header
    EXPECT_THROW(fpt.read(10000), TableError); // past the end
    const std::string bytes = test::fileBytes(path);
    EXPECT_EQ(bytes.substr(8 * 64, 8), std::string("\0\0\0\1\0\0\0\x10", 8));

    std::string damaged = bytes;
    damaged[8 * 64 + 4] = '\x7F'; // a length far beyond the file
    test::writeBytes(path, damaged);
    EXPECT_THROW(FptFile::open(path).read(first), TableError);
    test::writeBytes(path, bytes.substr(0, 100));
    EXPECT_THROW(FptFile::open(path), TableError);
}

// Runs `read`, which must refuse the file as damaged, naming it.
void expectCorrupt(const std::function<void()>& read, const std::filesystem::path& file)
{
    try {
        read();
        ADD_FAILURE() << "read as sound";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << e.what();
        EXPECT_EQ(e.file(), file) << e.what();
    }
}

TEST(DbfFile, DamagedHeadersGiveCorrupt)
{
    TempFolder folder;
    const auto path = folder.file("T.DBF");
    DbfFile::create(path, test::cashBookFields());
    const std::string good = test::fileBytes(path);
    const auto damage = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // 7 fields: the end mark at 256 and a header of 258 bytes.
    const auto headerLength = [&](int length, unsigned char version = 0x03) {
        std::string bytes = damage(8, static_cast<char>(length & 0xFF));
        bytes[9] = static_cast<char>(length >> 8);
        bytes[0] = static_cast<char>(version);
        return bytes;
    };
    const std::string cases[] = {
        good.substr(0, 20),                 // shorter than the fixed header
        good.substr(0, 200),                // shorter than the header length says
        damage(8, '\x10'),                  // a header length past the end of the file
        damage(10, '\x7E'),                 // record length differs from the fields
        damage(256, 'X'),                   // no end mark of the field list
        damage(32 + 11, 'Q'),               // unknown field type
        damage(32 + 16, '\x05'),            // a date of width 5
        damage(96 + 17, '\x13'),            // decimals as wide as the number
        damage(0, '\0'),                    // version byte zeroed
        damage(0, '\x04'),                  // a version this engine does not read
        headerLength(259),                  // a byte past the end mark's pair
        headerLength(258 + 32),             // room for a field the list lacks
        headerLength(258, 0x30),            // a table that needs a back link lacks it
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::Message() << "a damaged table of " << bytes.size() << " bytes");
        test::writeBytes(path, bytes);
        expectCorrupt([&] { DbfFile::open(path, OpenMode::Shared); }, path);
    }
    try {
        DbfFile::open(folder.file("NONE.DBF"), OpenMode::Shared);
        ADD_FAILURE();
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::NotFound);
    }
}

// A file its writer holds (a restore's scratch file) is checked without its
// open lock: a whole table passes, with what shared appends leave past the
// header's count; one short of the records its header counts, or no table at
// all, is Corrupt.
TEST(DbfFile, CheckReadsAHeldFileAndRefusesOneCutShort)
{
    TempFolder folder;
    const auto path = folder.file("T.DBF");
    DbfFile::create(path, {{"A", 'C', 4, 0}});
    {
        auto dbf = DbfFile::open(path, OpenMode::Exclusive);
        dbf->writeNewRecord(1, " AAAA");
        dbf->writeNewRecord(2, " BBBB");
        dbf->writeNewRecord(3, " CCCC");
        dbf->writeHeader(3);
    }
    const std::string good = test::fileBytes(path);
    const std::string noEnd = good.substr(0, good.size() - 1);
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
    };
    const Case cases[] = {
        {"whole", good, true},
        {"without its end-of-file byte", noEnd, true},
        {"a record past the header's count", noEnd + " DDDD", true},
        {"the last record cut short", good.substr(0, good.size() - 3), false},
        {"the header alone", good.substr(0, 66), false},
        {"no table at all", std::string(300, 'U'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scratch = io::siblingTempPath(path);
        io::FileHandle held = io::FileHandle::createScratch(scratch);
        held.writeAt(0, c.bytes.data(), c.bytes.size());
        if (c.whole)
            EXPECT_NO_THROW(DbfFile::check(held, scratch));
        else
            expectCorrupt([&] { DbfFile::check(held, scratch); }, scratch);
        std::filesystem::remove(scratch);
    }
}

// The header forms other writers use: one or two bytes after the end mark, the
// back link of the newer tables, the versions with and without memo.
TEST(DbfFile, SoundHeadersOfOtherWritersOpen)
{
    TempFolder folder;
    const auto path = folder.file("T.DBF");
    DbfFile::create(path, {{"A", 'C', 4, 0}, {"N", 'N', 5, 1}});
    {
        auto dbf = DbfFile::open(path, OpenMode::Exclusive);
        dbf->writeNewRecord(1, " AAAA 12.5");
        dbf->writeNewRecord(2, "*BBBB  3.0");
    }
    const std::string good = test::fileBytes(path);
    constexpr std::size_t kEndMark = 96; // 32 × (2 fields + 1)
    struct Form {
        unsigned char version;
        std::size_t afterMark; // header bytes after the end mark
    };
    const Form forms[] = {{0x03, 1}, {0x03, 2}, {0x83, 2}, {0x8B, 1}, {0x30, 1 + 263}, {0x31, 2 + 263}};
    for (const auto& form : forms) {
        std::string bytes = good.substr(0, kEndMark + 1) + std::string(form.afterMark - 1, '\0')
                            + good.substr(kEndMark + 2);
        const auto length = kEndMark + form.afterMark;
        bytes[0] = static_cast<char>(form.version);
        bytes[8] = static_cast<char>(length & 0xFF);
        bytes[9] = static_cast<char>(length >> 8);
        test::writeBytes(path, bytes);
        SCOPED_TRACE(testing::Message() << "version " << int(form.version) << ", header " << length);
        auto dbf = DbfFile::open(path, OpenMode::Shared);
        ASSERT_EQ(dbf->recordCount(), 2u);
        std::string record;
        dbf->readRecord(1, record);
        EXPECT_EQ(record, " AAAA 12.5");
        dbf->readRecord(2, record);
        EXPECT_EQ(record, "*BBBB  3.0");
    }
}

TEST(DbfFile, RecordCountComesFromTheFileSize)
{
    TempFolder folder;
    const auto path = folder.file("T.DBF");
    DbfFile::create(path, {{"A", 'C', 4, 0}});
    {
        auto dbf = DbfFile::open(path, OpenMode::Exclusive);
        dbf->writeNewRecord(1, " AAAA");
        dbf->writeNewRecord(2, " BBBB");
        EXPECT_EQ(dbf->recordCount(), 2u);
    }
    // A header that was never updated and a missing end-of-file byte, as a
    // killed writer leaves them, still give every written record.
    std::string bytes = test::fileBytes(path);
    EXPECT_EQ(test::readDbfHeader(path).count, 0u);
    bytes.pop_back();
    bytes += " CC"; // and a torn record after them
    test::writeBytes(path, bytes);
    auto dbf = DbfFile::open(path, OpenMode::Shared);
    EXPECT_EQ(dbf->recordCount(), 2u);
    std::string record;
    dbf->readRecord(2, record);
    EXPECT_EQ(record, " BBBB");
    EXPECT_THROW(dbf->readRecord(3, record), TableError);
}

// The header is written after the records: a writer stopped between the two
// leaves a count short of the whole records, which other engines take for
// damage. An open with the file ours alone sets it right; a shared open
// (beside writers whose header may lag) and a count beyond the records (a
// file cut short, for a repair to tell) leave it as it is.
TEST(DbfFile, ExclusiveOpenSetsAShortHeaderCountRight)
{
    struct Case {
        const char* name;
        std::uint32_t stored;
        OpenMode mode;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"short, exclusive", 1, OpenMode::Exclusive, 3},
        {"none counted, exclusive", 0, OpenMode::Exclusive, 3},
        {"short, shared", 1, OpenMode::Shared, 1},
        {"beyond the records, exclusive", 7, OpenMode::Exclusive, 7},
        {"right, exclusive", 3, OpenMode::Exclusive, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.file("T.DBF");
        DbfFile::create(path, {{"A", 'C', 4, 0}});
        {
            auto dbf = DbfFile::open(path, OpenMode::Exclusive);
            for (std::uint32_t n = 1; n <= 3; ++n)
                dbf->writeNewRecord(n, " AAAA");
            dbf->writeHeader(std::min(c.stored, 3u));
        }
        if (c.stored > 3) { // a count no writer of ours leaves: put in the bytes
            std::string bytes = test::fileBytes(path);
            for (int i = 0; i < 4; ++i)
                bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((c.stored >> (8 * i)) & 0xFF);
            test::writeBytes(path, bytes);
        }
        const std::string before = test::fileBytes(path);
        ASSERT_EQ(test::readDbfHeader(path).count, c.stored);

        auto dbf = DbfFile::open(path, c.mode);

        EXPECT_EQ(dbf->headerRecordCount(), c.after);
        EXPECT_EQ(dbf->recordCount(), 3u);
        EXPECT_EQ(test::readDbfHeader(path).count, c.after);
        std::string after = test::fileBytes(path);
        after.replace(4, 4, before, 4, 4); // nothing but the count changes
        EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace vz::table
