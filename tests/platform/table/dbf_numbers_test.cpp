// Number fields at the limits of their width and decimals: every layout the
// engine takes stores and reads back its numbers exactly, a number that does
// not fit is refused naming the field and the number, and a layout the engine
// cannot hold exactly is refused when the table is made or opened.
#include "dbf_test_helper.h"

#include "platform/table/dbf_field_codec.h"
#include "platform/table/dbf_file.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace vz::table {
namespace {

using test::TempFolder;

constexpr int kFormatWidest = 20;    // the widest N field of the format
constexpr int kFormatDecimals = 18; // its most decimals

std::string layoutText(char type, int width, int decimals)
{
    return std::string(1, type) + "(" + std::to_string(width) + "," + std::to_string(decimals) + ")";
}

// The number as a field of `width` holds it: right-aligned, `decimals` after the point.
std::string storedText(const std::string& digits, int width, int decimals)
{
    std::string text = digits;
    if (decimals > 0)
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(text.size(), width), ' ') + text;
}

// encodeField must refuse the value, leave the field's bytes as they were and
// name the field and the number in its error.
void expectRefused(const FieldDef& field, const Decimal& number)
{
    std::string out(static_cast<std::size_t>(field.length), '#');
    try {
        encodeField(field, Value(number), out.data());
        ADD_FAILURE() << number.toString() << " stored as \"" << out << "\"";
    } catch (const TableError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(field.name), std::string::npos) << message;
        EXPECT_NE(message.find(number.toString()), std::string::npos) << message;
    }
    EXPECT_EQ(out, std::string(out.size(), '#'));
}

void expectStoredExactly(const FieldDef& field, const Decimal& number, const std::string& stored)
{
    std::string out(static_cast<std::size_t>(field.length), '#');
    encodeField(field, Value(number), out.data());
    EXPECT_EQ(out, stored) << number.toString();
    EXPECT_EQ(decodeField(field, out).decimal().toString(), Decimal(number).rounded(field.decimals).toString());
}

TEST(DbfNumbers, EveryLayoutTheEngineTakesKeepsItsLimitsExactly)
{
    TempFolder folder;
    std::set<std::string> taken;
    for (int width = 1; width <= kFormatWidest; ++width) {
        for (int decimals = 0; decimals <= kFormatDecimals; ++decimals) {
            const FieldDef field{"VALOR", 'N', width, decimals};
            SCOPED_TRACE(layoutText('N', width, decimals));
            try {
                DbfFile::create(folder.file("N.DBF"), {field});
            } catch (const TableError& e) {
                EXPECT_EQ(e.kind(), TableError::Kind::Usage);
                EXPECT_NE(std::string(e.what()).find("VALOR"), std::string::npos) << e.what();
                continue;
            }
            taken.insert(layoutText('N', width, decimals));
            // The largest number the layout shows: every position a nine.
            const int digits = width - (decimals > 0 ? 1 : 0);
            __int128 largest = 0;
            for (int i = 0; i < digits; ++i)
                largest = largest * 10 + 9;
            if (largest >= std::numeric_limits<std::int64_t>::max()) {
                ADD_FAILURE() << "taken, though no Decimal holds its largest number";
                continue;
            }
            const auto units = static_cast<std::int64_t>(largest);
            const std::string nines(static_cast<std::size_t>(digits), '9');
            expectStoredExactly(field, Decimal(units, decimals), storedText(nines, width, decimals));
            const std::string one = "1" + std::string(static_cast<std::size_t>(decimals), '0');
            expectStoredExactly(field, Decimal(1), storedText(one, width, decimals));
            if (decimals > 0) {
                const std::string step = std::string(static_cast<std::size_t>(decimals), '0') + "1";
                expectStoredExactly(field, Decimal(1, decimals), storedText(step, width, decimals));
            }
            // Nines in every position, the point left out, as another program
            // may have stored them: read as that number or refused, never as
            // another.
            const std::string allNines(static_cast<std::size_t>(width), '9');
            try {
                const Decimal read = decodeField(field, allNines).decimal();
                EXPECT_EQ(read.toString(), allNines + (decimals > 0 ? "." + std::string(decimals, '0') : ""));
            } catch (const TableError& e) {
                EXPECT_EQ(e.kind(), TableError::Kind::Corrupt);
                EXPECT_NE(std::string(e.what()).find(allNines), std::string::npos) << e.what();
            }
            expectRefused(field, Decimal(units + 1, decimals));
            // A number whose units at the field's decimals pass 64 bits.
            std::int64_t scale = 1;
            for (int i = 0; i < decimals; ++i)
                scale *= 10;
            if (decimals > 0)
                expectRefused(field, Decimal(std::numeric_limits<std::int64_t>::max() / scale + 1));
        }
    }
    // The cash book's amounts and the structure tables' widths among them.
    EXPECT_TRUE(taken.contains("N(19,2)"));
    EXPECT_TRUE(taken.contains("N(3,0)"));
}

TEST(DbfNumbers, TheCashBookAmountAndTheReportedFaultsStoreExactlyOrAreRefused)
{
    // 184,467,440,737,095,517 hundredths pass 64 bits by 84.
    expectRefused({"VALOR", 'N', 14, 2}, Decimal(184467440737095517));
    expectRefused({"VALORMO", 'N', 19, 2}, Decimal(184467440737095517));
    expectStoredExactly({"VALORMO", 'N', 19, 2}, Decimal(999999999999999999, 2), "9999999999999999.99");
    expectStoredExactly({"VALORMO", 'N', 19, 2}, Decimal(-99999999999999999, 2), "-999999999999999.99");
    expectStoredExactly({"VALOR", 'N', 19, 8}, Decimal(1), "         1.00000000");
    EXPECT_EQ(decodeField({"VALOR", 'N', 19, 8}, "         1000000000").decimal(), Decimal(1000000000));
}

// A table with a field of the given type, width and decimals, as another
// engine writes it (this one makes none it cannot hold).
void writeForeignTable(const std::filesystem::path& path, char type, int width, int decimals)
{
    DbfFile::create(path, {{"VALOR", 'C', width, 0}});
    std::string bytes = test::fileBytes(path);
    bytes[32 + 11] = type;
    bytes[32 + 17] = static_cast<char>(decimals);
    test::writeBytes(path, bytes);
}

TEST(DbfNumbers, ALayoutNoDecimalHoldsIsRefusedWhenOpened)
{
    TempFolder folder;
    const auto path = folder.file("FOREIGN.DBF");
    struct Layout {
        char type;
        int width;
        int decimals;
    };
    const Layout layouts[] = {{'N', 20, 10}, {'N', 20, 15}, {'N', 14, 9}, {'F', 20, 10}, {'N', 20, 0}, {'N', 20, 2}};
    for (const Layout& l : layouts) {
        const std::string layout = layoutText(l.type, l.width, l.decimals);
        SCOPED_TRACE(layout);
        writeForeignTable(path, l.type, l.width, l.decimals);
        try {
            DbfFile::open(path, OpenMode::Shared);
            ADD_FAILURE() << "opened";
        } catch (const TableError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << message;
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(message.find("VALOR"), std::string::npos) << message;
            EXPECT_NE(message.find(layout), std::string::npos) << message;
        }
    }
}

TEST(DbfNumbers, AStoredNumberBeyondItsFieldIsAnErrorNamingTheTable)
{
    TempFolder folder;
    const auto path = folder.file("AMOUNTS.DBF");
    create(path, {{"VALOR", 'N', 19, 2}});
    WorkArea* area = use(path, "AMOUNTS", OpenMode::Exclusive);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->append());
    area->put("VALOR", Value(Decimal(1325617, 2)));
    area->commit();
    closeAll();
    std::string bytes = test::fileBytes(path);
    const std::size_t record = bytes.find("13256.17") - 11;
    bytes.replace(record, 19, "9999999999999999999");
    test::writeBytes(path, bytes);

    area = use(path, "AMOUNTS", OpenMode::Shared);
    ASSERT_NE(area, nullptr);
    try {
        const Value read = area->get("VALOR");
        ADD_FAILURE() << "read as " << read.decimal().toString();
    } catch (const TableError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.kind(), TableError::Kind::Corrupt) << message;
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(message.find("VALOR"), std::string::npos) << message;
        EXPECT_NE(message.find("9999999999999999999"), std::string::npos) << message;
    }
    closeAll();
}

TEST(DbfNumbers, ANumberThatDoesNotFitIsRefusedAndTheRecordKeepsItsValue)
{
    TempFolder folder;
    const auto path = folder.file("AMOUNTS.DBF");
    create(path, {{"VALOR", 'N', 14, 2}});
    WorkArea* area = use(path, "AMOUNTS", OpenMode::Shared);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->append());
    area->put("VALOR", Value(Decimal(1234, 2)));
    try {
        area->put("VALOR", Value(Decimal(184467440737095517)));
        ADD_FAILURE() << "stored as " << area->get("VALOR").decimal().toString();
    } catch (const TableError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("AMOUNTS"), std::string::npos) << message;
        EXPECT_NE(message.find("VALOR"), std::string::npos) << message;
        EXPECT_NE(message.find("184467440737095517"), std::string::npos) << message;
    }
    area->commit();
    closeAll();
    area = use(path, "AMOUNTS", OpenMode::Shared);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->get("VALOR").decimal().toString(), "12.34");
    closeAll();
}

} // namespace
} // namespace vz::table
