#include "platform/text/decimal.h"

#include <gtest/gtest.h>
#include <limits>

using vz::text::Decimal;

namespace {
Decimal d(const char* text) { return Decimal::parse(text).value(); }
} // namespace

TEST(Decimal, ParseAndPrint)
{
    struct Case {
        const char* in;
        const char* out; // nullptr: not a number
    };
    const Case cases[] = {
        {"123", "123"},        {"-1234.5", "-1234.5"},  {" 12.30 ", "12.30"}, {"+5", "5"},
        {"0.05", "0.05"},      {"-0.05", "-0.05"},      {".5", "0.5"},       {"7.", "7"},
        {"0.123456785", "0.12345679"}, // beyond eight decimals: rounded
        {"9999999999999999.99", "9999999999999999.99"},
        {"", nullptr},         {"   ", nullptr},         {"abc", nullptr},     {"1.2.3", nullptr},
        {"-", nullptr},        {".", nullptr},          {"1,5", nullptr},     {"1 2", nullptr},
        {"--1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const auto parsed = Decimal::parse(c.in);
        if (!c.out) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->toString(), c.out);
    }
    EXPECT_EQ(Decimal(-123450, 2).toString(), "-1234.50");
    EXPECT_EQ(Decimal(7).toString(), "7");
    EXPECT_EQ(Decimal(123456789, 10).toString(), "0.01234568"); // beyond eight decimals: rounded
    EXPECT_EQ(Decimal(12, -2).toString(), "1200");
}

TEST(Decimal, SumsOfCentsAreExact)
{
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += d("0.10");
    EXPECT_EQ(sum, d("100"));
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_EQ(d("1.5") - d("2.25"), d("-0.75"));
    EXPECT_EQ(d("9999999999999999.99") - d("0.01"), d("9999999999999999.98"));
    EXPECT_EQ((d("9999999999999999.99") + d("0.01")).toString(), "10000000000000000.00");
}

TEST(Decimal, ComparesByValueNotByScale)
{
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_LT(d("-0.01"), d("0"));
    EXPECT_GT(d("2"), d("1.99999999"));
    EXPECT_LT(d("-2"), d("-1.5"));
}

TEST(Decimal, MultiplyAndDivide)
{
    EXPECT_EQ(d("1.25") * d("0.5"), d("0.625"));
    EXPECT_EQ(d("99999999999.99") * d("1.5"), d("149999999999.985"));
    EXPECT_EQ(d("10") / d("4"), d("2.5"));
    EXPECT_EQ((d("1") / d("3")).toString(), "0.33333333");
    EXPECT_EQ((d("2") / d("3")).toString(), "0.66666667");
    EXPECT_EQ((d("-2") / d("3")).toString(), "-0.66666667");
    EXPECT_EQ(d("1234.56") * d("10") / d("100"), d("123.456"));
    // Eight decimals times eight decimals stays at eight, rounded.
    EXPECT_EQ((d("0.00000005") * d("0.5")).toString(), "0.00000003");
}

TEST(Decimal, DivisionByZeroGivesZero)
{
    EXPECT_EQ(d("5") / d("0"), Decimal());
    EXPECT_EQ(d("-5.25") / d("0.00"), Decimal());
    EXPECT_TRUE((d("0") / Decimal()).isZero());
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {"2.675", 2, "2.68"},  {"-2.675", 2, "-2.68"}, {"2.665", 2, "2.67"}, {"0.005", 2, "0.01"},
        {"-0.005", 2, "-0.01"}, {"0.0049", 2, "0.00"}, {"1.5", 0, "2"},      {"-1.5", 0, "-2"},
        {"2.5", 0, "3"},       {"2.4999", 0, "2"},     {"7", 2, "7.00"},     {"-0.004", 2, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(d(c.value).rounded(c.decimals).toString(), c.expected);
    }
    EXPECT_EQ(d("12.345").cents(), 1235);
    EXPECT_EQ(d("-12.345").cents(), -1235);
    EXPECT_EQ(d("7").cents(), 700);
    EXPECT_EQ(Decimal::fromCents(-5).toString(), "-0.05");
}

TEST(Decimal, FromDoubleRoundsTheValueAsWritten)
{
    EXPECT_EQ(Decimal::fromDouble(1.005, 2), d("1.01"));
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), "0.30");
    EXPECT_EQ(Decimal::fromDouble(-2.5, 0), d("-3"));
    EXPECT_EQ(Decimal::fromDouble(1234.5678, 2), d("1234.57"));
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2).isZero());
    EXPECT_DOUBLE_EQ(d("-1234.56").toDouble(), -1234.56);
}

TEST(Decimal, OverflowSaturatesInsteadOfWrapping)
{
    const Decimal big(std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE((big + Decimal(1)).isNegative());
    EXPECT_FALSE((big * Decimal(10)).isNegative());
    EXPECT_TRUE((-big - Decimal(10)).isNegative());
    EXPECT_FALSE((-(-big - Decimal(10))).isNegative());
    // Decimals give way before the whole part does.
    EXPECT_EQ((Decimal(900000000000000000LL, 2) * Decimal(1000)).toString(), "9000000000000000000");
}
