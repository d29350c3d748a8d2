// Key encoding: byte order equals value order, and the layouts other engines
// read (empty date, sign handling, padding).
#include "platform/table/cdx_keys.h"

#include <gtest/gtest.h>

using namespace vz::table;

TEST(CdxKeys, NumbersSortByTheirBytes)
{
    // Ascending values: each neighbouring pair's encodings must compare in the same order as
    // strings of bytes, and each must decode back exactly.
    const double ordered[] = {-1e13, -123.45, -1, -0.01, 0, 0.01, 1, 2.5, 123.45, 1e13};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(encodeNumberKey(ordered[i]), encodeNumberKey(ordered[i + 1])) << ordered[i];
        EXPECT_EQ(decodeNumberKey(encodeNumberKey(ordered[i])), ordered[i]);
    }
    // Negative zero encodes as zero, so the two sort together.
    EXPECT_EQ(encodeNumberKey(-0.0), encodeNumberKey(0.0));
    // 0.0 has every bit clear, so only the flipped sign bit is left set.
    EXPECT_EQ(encodeNumberKey(0.0), std::string("\x80\0\0\0\0\0\0\0", 8));
    // 1.0 is 3FF0... as a double: sign bit flipped.
    EXPECT_EQ(encodeNumberKey(1.0), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
    // -1.0 is BFF0...: every bit flipped.
    EXPECT_EQ(encodeNumberKey(-1.0), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8));
}

TEST(CdxKeys, DatesAreJulianDayNumbersAndTheEmptyDateSortsFirst)
{
    // A date encodes as the number key of its Julian day; 2000-01-01 is 2451545.
    const Date day = *Date::fromYmd(2000, 1, 1);
    EXPECT_EQ(encodeDateKey(day), encodeNumberKey(2451545.0));
    // The empty date shares zero's encoding, so it sorts below any real date, such as 1900-01-01.
    EXPECT_EQ(encodeDateKey(Date()), std::string("\x80\0\0\0\0\0\0\0", 8));
    EXPECT_LT(encodeDateKey(Date()), encodeDateKey(*Date::fromYmd(1900, 1, 1)));
    EXPECT_LT(encodeDateKey(day), encodeDateKey(day.addDays(1)));
    EXPECT_EQ(decodeDateKey(encodeDateKey(day)), day);
    EXPECT_TRUE(decodeDateKey(encodeDateKey(Date())).isEmpty());
}

TEST(CdxKeys, ValuesEncodeByTheirKeyType)
{
    // Character keys are padded with spaces or cut to the key length; bytes above 0x7F pass
    // through unchanged.
    EXPECT_EQ(encodeKey(Value("AB"), KeyType::Character, 4), "AB  ");
    EXPECT_EQ(encodeKey(Value("ABCDEF"), KeyType::Character, 4), "ABCD");
    EXPECT_EQ(encodeKey(Value(std::string("\xC7O", 2)), KeyType::Character, 3), std::string("\xC7O ", 3));
    EXPECT_EQ(encodeKey(Value(Decimal(-1234, 2)), KeyType::Numeric, 8), encodeNumberKey(-12.34));
    EXPECT_EQ(encodeKey(Value(Date()), KeyType::Date, 8), encodeDateKey(Date()));
    EXPECT_EQ(keyTypeOf(Value("x")), KeyType::Character);
    EXPECT_EQ(keyTypeOf(Value(Decimal(1))), KeyType::Numeric);
    EXPECT_EQ(keyTypeOf(Value(Date())), KeyType::Date);
    // Filler: a space for character keys, a zero byte for date keys.
    EXPECT_EQ(keyFiller(KeyType::Character), ' ');
    EXPECT_EQ(keyFiller(KeyType::Date), '\0');
}
