#include "platform/text/date.h"
#include "platform/text/date_text.h"

#include <gtest/gtest.h>

using vz::text::Date;

namespace {
Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d).value(); }
} // namespace

TEST(Date, EmptyDateIsAValueOfItsOwn)
{
    const Date empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.julian(), 0);
    EXPECT_EQ(empty.year(), 0);
    EXPECT_EQ(empty.dtos(), "        ");
    EXPECT_EQ(vz::text::formatDate(empty), "  /  /    ");
    EXPECT_TRUE(empty.addDays(5).isEmpty());
    EXPECT_LT(empty, ymd(1, 1, 1)); // sorts first
    EXPECT_EQ(Date::fromDtos("        "), empty);
    EXPECT_EQ(Date::fromDtos(""), empty);
    EXPECT_EQ(Date::fromJulian(0), empty);
}

TEST(Date, JulianDayNumbers)
{
    struct Case {
        int y, m, d;
        std::int64_t julian;
    };
    const Case cases[] = {
        {2000, 1, 1, 2451545}, {1970, 1, 1, 2440588}, {1582, 10, 15, 2299161},
        {2024, 2, 29, 2460370}, {1, 1, 1, 1721426},   {9999, 12, 31, 5373484},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.julian));
        EXPECT_EQ(ymd(c.y, c.m, c.d).julian(), c.julian);
        const Date back = Date::fromJulian(c.julian);
        EXPECT_EQ(back.year(), c.y);
        EXPECT_EQ(back.month(), c.m);
        EXPECT_EQ(back.day(), c.d);
    }
    EXPECT_TRUE(Date::fromJulian(1721425).isEmpty()); // before year 1
    EXPECT_TRUE(Date::fromJulian(5373485).isEmpty()); // after year 9999
}

TEST(Date, EveryDayRoundTripsThroughItsParts)
{
    const Date first = ymd(1899, 12, 25);
    const Date last = ymd(2101, 1, 5);
    Date previous;
    for (Date day = first; day <= last; day = day.addDays(1)) {
        const Date again = ymd(day.year(), day.month(), day.day());
        ASSERT_EQ(again, day) << day.dtos();
        ASSERT_EQ(Date::fromDtos(day.dtos()), day);
        if (!previous.isEmpty()) {
            ASSERT_EQ(previous.julian() + 1, day.julian());
        }
        previous = day;
    }
}

TEST(Date, ImpossibleDaysAreRefused)
{
    EXPECT_FALSE(Date::fromYmd(2020, 2, 30));
    EXPECT_FALSE(Date::fromYmd(1900, 2, 29));
    EXPECT_TRUE(Date::fromYmd(2000, 2, 29));
    EXPECT_FALSE(Date::fromYmd(2021, 4, 31));
    EXPECT_FALSE(Date::fromYmd(2021, 13, 1));
    EXPECT_FALSE(Date::fromYmd(2021, 0, 1));
    EXPECT_FALSE(Date::fromYmd(0, 1, 1));
    EXPECT_FALSE(Date::fromYmd(10000, 1, 1));
    EXPECT_FALSE(Date::fromDtos("20240230"));
    EXPECT_FALSE(Date::fromDtos("2024011"));
    EXPECT_FALSE(Date::fromDtos("2024-1-1"));
    EXPECT_FALSE(Date::fromDtos("00000000"));
}

TEST(Date, DtosAndArithmetic)
{
    EXPECT_EQ(ymd(2024, 1, 5).dtos(), "20240105");
    EXPECT_EQ(Date::fromDtos("20240105"), ymd(2024, 1, 5));
    EXPECT_EQ(ymd(2024, 2, 28).addDays(1), ymd(2024, 2, 29));
    EXPECT_EQ(ymd(2024, 2, 28).addDays(2), ymd(2024, 3, 1));
    EXPECT_EQ(ymd(1999, 12, 31).addDays(1), ymd(2000, 1, 1));
    EXPECT_EQ(ymd(2000, 1, 1).addDays(-1), ymd(1999, 12, 31));
    EXPECT_LT(ymd(1999, 12, 31), ymd(2000, 1, 1));
}

TEST(DateText, FormatsDayMonthYear)
{
    EXPECT_EQ(vz::text::formatDate(ymd(2024, 2, 1)), "01/02/2024");
    EXPECT_EQ(vz::text::formatDate(ymd(987, 12, 31)), "31/12/0987");
}

TEST(DateText, ParsesWhatTheOperatorTypes)
{
    struct Case {
        const char* typed;
        int y, m, d; // y == 0: the empty date; y < 0: refused
    };
    const Case cases[] = {
        {"01/02/2024", 2024, 2, 1}, {"1/2/24", 2024, 2, 1},    {" 1/ 2/24  ", 2024, 2, 1},
        {"01/01/79", 2079, 1, 1},   {"01/01/80", 1980, 1, 1},  {"31/12/99", 1999, 12, 31},
        {"01/01/00", 2000, 1, 1},   {"010180", 1980, 1, 1},    {"01012000", 2000, 1, 1},
        {"29/02/00", 2000, 2, 29},  {"", 0, 0, 0},             {"  /  /    ", 0, 0, 0},
        {"          ", 0, 0, 0},    {"31/02/2020", -1, 0, 0},  {"32/01/2020", -1, 0, 0},
        {"01/13/2020", -1, 0, 0},   {"ab/01/2020", -1, 0, 0},  {"01/01/202", -1, 0, 0},
        {"01/01/2020/1", -1, 0, 0}, {"01/  /2020", -1, 0, 0},  {"0101201", -1, 0, 0},
        {"29/02/1900", -1, 0, 0},   {"01 0120", -1, 0, 0},     {"1/1", -1, 0, 0},
        {"001/01/2020", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto parsed = vz::text::parseDateText(QString::fromLatin1(c.typed));
        if (c.y < 0) {
            EXPECT_FALSE(parsed.has_value());
        } else if (c.y == 0) {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_TRUE(parsed->isEmpty());
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, ymd(c.y, c.m, c.d));
        }
    }
}

TEST(DateText, TwoDigitYearsRunFrom1980To2079)
{
    EXPECT_EQ(vz::text::expandTwoDigitYear(80), 1980);
    EXPECT_EQ(vz::text::expandTwoDigitYear(99), 1999);
    EXPECT_EQ(vz::text::expandTwoDigitYear(0), 2000);
    EXPECT_EQ(vz::text::expandTwoDigitYear(79), 2079);
}
