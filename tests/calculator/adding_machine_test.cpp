#include "calculator/adding_machine.h"

#include "platform/os/sound.h"
#include "support/case_name.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Tapes shown as their text when a comparison fails.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using vz::os::sound::Recorder;
using vz::os::sound::Tone;
using vz::calculator::Calculator;
using vz::text::Decimal;

// Keys as the buttons name them: digits, "." and the operators + - * / % =.
void key(Calculator& calc, const std::string& keys)
{
    for (char c : keys) {
        if (c >= '0' && c <= '9')
            calc.digit(c - '0');
        else if (c == '.')
            calc.point();
        else
            calc.press(QChar(c));
    }
}

QString lines(const std::vector<const char*>& tape)
{
    QStringList joined;
    for (const char* line : tape)
        joined << QString::fromLatin1(line);
    return joined.join(QStringLiteral("\r\n"));
}

const char* const kDashes = "------------------------------";
const char* const kEquals = "===============";

struct TapeCase {
    const char* name;
    const char* keys;
    const char* result;
    std::vector<const char*> tape;
};

void PrintTo(const TapeCase& c, std::ostream* out) { *out << c.name; }

class CalculatorTape : public ::testing::TestWithParam<TapeCase> {};

TEST_P(CalculatorTape, CombinesEachNumberByTheOperatorKeyedBeforeIt)
{
    const TapeCase& c = GetParam();
    Calculator calc;
    key(calc, c.keys);
    EXPECT_EQ(calc.result(), *Decimal::parse(c.result));
    EXPECT_EQ(calc.tape(), lines(c.tape));
    EXPECT_EQ(calc.entry(), QString(100, u' '));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorTape,
    ::testing::Values(
        TapeCase{"ShortSum", "2+3*4=", "20",
                 {"              2.00+", "              3.00*", "              4.00*", kDashes,
                  "             20.00=", kEquals}},
        TapeCase{"Percentage", "200+5%", "10",
                 {"            200.00+", "              5.00%", kDashes, "             10.00=", kEquals}},
        TapeCase{"EmptyEntryWritesZero", "+", "0", {"              0.00+"}},
        // A zero or empty entry never divides; "=" with nothing keyed shows the total only.
        TapeCase{"NoDivisionByZero", "10/0/=", "10",
                 {"             10.00/", "              0.00/", kDashes, "             10.00=", kEquals}},
        // After "=" the next number goes on the tape alone; the one after it is
        // combined by that number's operator.
        TapeCase{"AfterTotal", "2+3=7+1=", "6",
                 {"              2.00+", "              3.00+", kDashes, "              5.00=", kEquals,
                  "              7.00+", "              1.00+", kDashes, "              6.00=", kEquals}},
                // "=" again with an empty entry writes the total block once more.
        TapeCase{"TotalAgain", "4+==", "4",
                 {"              4.00+", kDashes, "              4.00=", kEquals, "              4.00=", kDashes,
                  "              4.00=", kEquals}},
        TapeCase{"ThousandsAndDecimals", "1234567.891+0.5-", "1234568.391",
                 {"      1,234,567.89+", "              0.50-"}},
        TapeCase{"ExactThirds", "10/3=*3=", "9.99999999",
                 {"             10.00/", "              3.00/", kDashes, "              3.33=", kEquals,
                  "              3.33*", "              3.00*", kDashes, "             10.00=", kEquals}},
        TapeCase{"NegativeResult", "5-8=", "-3",
                 {"              5.00-", "              8.00-", kDashes, "             -3.00=", kEquals}}),
    vz::test::CaseName());

// Numbers beyond the tape's picture show asterisks; a number or result beyond
// what the calculator holds (a 64-bit count of units) is no number at all: it
// shows asterisks, and so does every result worked from it until "&C ".
struct LargeCase {
    const char* name;
    const char* keys;
    const char* result; // nullptr: none held
    std::vector<const char*> tape;
};

void PrintTo(const LargeCase& c, std::ostream* out) { *out << c.name; }

class CalculatorLarge : public ::testing::TestWithParam<LargeCase> {};

TEST_P(CalculatorLarge, NeverTakesANumberForAnother)
{
    const LargeCase& c = GetParam();
    Calculator calc;
    key(calc, c.keys);
    EXPECT_EQ(calc.tape(), lines(c.tape));
    if (c.result)
        EXPECT_EQ(calc.result(), *Decimal::parse(c.result));
    else
        EXPECT_FALSE(calc.result().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorLarge,
    ::testing::Values(
        LargeCase{"TwelveDigitsFit", "999999999999+", "999999999999", {"999,999,999,999.00+"}},
        LargeCase{"EighteenDigitsHeld", "123456789012345678+", "123456789012345678", {"******************+"}},
        LargeCase{"NineteenNinesNotHeld", "9999999999999999999+", nullptr, {"******************+"}},
        LargeCase{"TwentyDigitsNotHeld", "12345678901234567890+1+", nullptr,
                  {"******************+", "              1.00+"}},
        // 999999999999 x 999999999999 = 999999999998000000000001
        LargeCase{"ProductOverflows", "999999999999*999999999999=", nullptr,
                  {"999,999,999,999.00*", "999,999,999,999.00*", kDashes, "******************=", kEquals}},
        // 4611686018427387903 x 2 = 9223372036854775806, the largest even count held
        LargeCase{"ProductAtTheBound", "4611686018427387903*2=", "9223372036854775806",
                  {"*******************", "              2.00*", kDashes, "******************=", kEquals}},
        // 4611686018427387904 x 2 = 9223372036854775808, one past it
        LargeCase{"ProductPastTheBound", "4611686018427387904*2=", nullptr,
                  {"*******************", "              2.00*", kDashes, "******************=", kEquals}},
        // 0 - 9e18 - 9e18 = -18e18
        LargeCase{"DifferenceOverflows", "0-9000000000000000000-9000000000000000000=", nullptr,
                  {"              0.00-", "******************-", "******************-", kDashes,
                   "******************=", kEquals}},
        // Nothing is worked out from a result not held: "/" shows it as asterisks,
        // and dividing it by 10^12 (too wide for the tape) leaves it none.
        LargeCase{"NothingWorkedFromIt", "999999999999*999999999999=/1000000000000=", nullptr,
                  {"999,999,999,999.00*", "999,999,999,999.00*", kDashes, "******************=", kEquals,
                   "******************/", "******************/", kDashes, "******************=", kEquals}},
        // After "=" a number too large goes on the tape alone; the total keeps its value.
        LargeCase{"AfterTotalTheResultStays", "2+3=99999999999999999999+=", "5",
                  {"              2.00+", "              3.00+", kDashes, "              5.00=", kEquals,
                   "******************+", kDashes, "              5.00=", kEquals}}),
    vz::test::CaseName());

struct EntryCase {
    const char* name;
    const char* entry;
    const char* shown; // the operator line of " + "
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << '"' << c.entry << '"'; }

class CalculatorEntry : public ::testing::TestWithParam<EntryCase> {};

// What reaches the entry other than through its buttons: a comma, a sign or a
// letter at either end, a second point.
TEST_P(CalculatorEntry, ReadsTheNumberKeyed)
{
    Calculator calc;
    calc.entry() = QString::fromLatin1(GetParam().entry).leftJustified(100);
    calc.press(u'+');
    EXPECT_EQ(calc.tape(), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculatorEntry,
                         ::testing::Values(EntryCase{"DecimalComma", "1,5", "              1.50+"},
                                           EntryCase{"LeadingMinus", "-5", "              5.00+"},
                                           EntryCase{"TrailingLetter", "7x", "              7.00+"},
                                           EntryCase{"LettersAround", "x7y", "              7.00+"},
                                           EntryCase{"SecondPoint", "1.2.3", "              1.20+"},
                                           EntryCase{"LeadingPoint", ".25", "              0.25+"},
                                           EntryCase{"LettersAlone", "abc", "              0.00+"},
                                           EntryCase{"TooManyDigits", "99999999999999999999999999999999",
                                                     "******************+"}),
                         vz::test::CaseName());

TEST(CalculatorTest, DigitsAreAppendedToABlankPaddedEntry)
{
    Calculator calc;
    key(calc, "12.5");
    EXPECT_EQ(calc.entry(), QStringLiteral("12.5").leftJustified(100));
}

TEST(CalculatorTest, SecondPointSoundsAndChangesNothing)
{
    Recorder recorder;
    Calculator calc;
    key(calc, "1.");
    EXPECT_TRUE(recorder.tones().empty());
    key(calc, "5.");
    EXPECT_EQ(calc.entry(), QStringLiteral("1.5").leftJustified(100));
    EXPECT_EQ(recorder.tones(), (std::vector<Tone>{{300, 1}}));
}

TEST(CalculatorTest, EachOperatorEndsWithATick)
{
    Recorder recorder;
    Calculator calc;
    key(calc, "2+3=");
    EXPECT_EQ(recorder.tones(), (std::vector<Tone>{{400, 1}, {400, 1}}));
}

TEST(CalculatorTest, ClearStartsOver)
{
    Calculator calc;
    key(calc, "2*3=4");
    calc.clear();
    EXPECT_EQ(calc.pending(), u'+');
    EXPECT_EQ(calc.result(), Decimal());
    EXPECT_TRUE(calc.tape().isEmpty());
    EXPECT_EQ(calc.entry(), QString(100, u' '));
    key(calc, "3*");
    EXPECT_EQ(calc.result(), Decimal(3));
}

TEST(CalculatorTest, KeypadOperatorKeys)
{
    EXPECT_EQ(vz::calculator::keypadOperator(107), u'+');
    EXPECT_EQ(vz::calculator::keypadOperator(109), u'-');
    EXPECT_EQ(vz::calculator::keypadOperator(106), u'*');
    EXPECT_EQ(vz::calculator::keypadOperator(111), u'/');
    // The main keyboard's plus and minus, the keypad's digits and point.
    for (int other : {187, 189, 96, 105, 110, 13})
        EXPECT_EQ(vz::calculator::keypadOperator(other), std::nullopt) << other;
}

} // namespace
