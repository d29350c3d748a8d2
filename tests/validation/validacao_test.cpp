/*
 * Tests the validation checks by what they return and what they show. A BoxScript records the
 * message boxes each check raises, and for the movement-date check a sound Recorder records its
 * tones. The tax-number cases form one parameterized suite, and each case names the function to
 * call, the text to pass and the verdict expected. The movement-date fixture fixes the clock in
 * SetUp and restores real time in TearDown, so each verdict depends only on that fixed day. The
 * last test moves the clock itself and must restore it before it ends.
 */
#include "validation/validacao.h"

#include "platform/gui/boxscript.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace vz::validation {
namespace {

using Check = bool (*)(const QString&);

// One row of the table: the name that labels the generated case, the function under test (CNPJ or
// CPF), the raw text passed to it, and whether it must be accepted.
struct NumberCase {
    const char* name;
    Check check;
    const char* number;
    bool valid;
};

// gtest prints this for a failing parameter; any function other than CNPJ is labelled CPF.
void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << (c.check == CNPJ ? "CNPJ" : "CPF") << " \"" << c.number << '"';
}

class TaxNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TaxNumber, ChecksBothDigits)
{
    const NumberCase& c = GetParam();
    // Created before the call so every box the check raises is recorded for the comparison below.
    gui::BoxScript boxes;
    EXPECT_EQ(c.check(QString::fromLatin1(c.number)), c.valid);
    // A refused number must raise exactly one alert with this message and title; an accepted one
    // raises none.
    const QString message = c.check == CNPJ ? QStringLiteral("Cnpj Inválido") : QStringLiteral("Cpf Inválido");
    const std::vector<gui::ShownBox> refused{{gui::BoxKind::Alert, message, QStringLiteral("Validação")}};
    EXPECT_EQ(boxes.shown(), c.valid ? std::vector<gui::ShownBox>{} : refused);
}

// For CpfAnother, with the usual CPF weights, 1,1,1,4,4,4,7,7,7 weighted 10 down to 2 sum to 162,
// and 162 mod 11 is 8, so the first digit is 11 - 8 = 3. Adding that 3 and weighting 11 down to 2
// gives 204, and 204 mod 11 is 6, so the second digit is 5. In CpfALetterCountsAsZero the A stands
// where a 4 of weight 6 was, so the first sum falls to 138, which gives 5 instead of 3, and the
// number is refused.
INSTANTIATE_TEST_SUITE_P(Cases, TaxNumber,
                         ::testing::Values(NumberCase{"CnpjPunctuated", CNPJ, "11.222.333/0001-81", true},
                                           NumberCase{"CnpjDigitsAlone", CNPJ, "11222333000181", true},
                                           NumberCase{"CnpjAnother", CNPJ, "60.746.948/0001-12", true},
                                           NumberCase{"CnpjSecondDigitWrong", CNPJ, "11.222.333/0001-82", false},
                                           NumberCase{"CnpjFirstDigitWrong", CNPJ, "11.222.333/0001-71", false},
                                           NumberCase{"CnpjADigitOfTheNumberWrong", CNPJ, "11.222.333/0002-81", false},
                                           // Blank: both check digits and the last two characters are 0.
                                           NumberCase{"CnpjBlank", CNPJ, "", true},
                                           // A blank or a letter is a 0 that still takes its weight.
                                           NumberCase{"CnpjABlankInside", CNPJ, "11222333 00181", true},
                                           NumberCase{"CnpjLettersInside", CNPJ, "11222333XX0181", true},
                                           NumberCase{"CnpjOnePlaceShort", CNPJ, "1122233300181", false},
                                           // Letters alone are zeros, and so are their check digits.
                                           NumberCase{"CnpjLettersAlone", CNPJ, "ABCDEFGHIJKLMN", true},
                                           NumberCase{"CnpjLettersWithCheckDigits", CNPJ, "ABCDEFGHIJKL81", false},
                                           NumberCase{"CpfPunctuated", CPF, "529.982.247-25", true},
                                           NumberCase{"CpfDigitsAlone", CPF, "52998224725", true},
                                           NumberCase{"CpfAnother", CPF, "111.444.777-35", true},
                                           NumberCase{"CpfSecondDigitWrong", CPF, "529.982.247-26", false},
                                           NumberCase{"CpfFirstDigitWrong", CPF, "529.982.247-15", false},
                                           NumberCase{"CpfADigitOfTheNumberWrong", CPF, "529.982.248-25", false},
                                           NumberCase{"CpfBlank", CPF, "", true},
                                           NumberCase{"CpfZeros", CPF, "000.000.000-00", true},
                                           NumberCase{"CpfALetterCountsAsZero", CPF, "1114A4777-35", false},
                                           NumberCase{"CpfOnePlaceShort", CPF, "111.444.777-3", false}),
                         test::CaseName());

// Zero and positive amounts pass without a box; only a negative amount is refused, with a single
// alert.
TEST(NegativTest, RefusesOnlyBelowZero)
{
    gui::BoxScript boxes;
    // A default-built Decimal passes just as a positive amount does.
    EXPECT_TRUE(NEGATIV(text::Decimal()));
    EXPECT_TRUE(NEGATIV(text::Decimal::fromCents(1)));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(NEGATIV(text::Decimal::fromCents(-1)));
    EXPECT_EQ(boxes.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::Alert,
                                                          QStringLiteral("Este campo não aceita quantidade negativa"),
                                                          QStringLiteral("Erro")}}));
}

// A date to check against the fixed clock, and whether it must count as today.
struct MovementDateCase {
    const char* name;
    text::Date vdatamov;
    bool today;
};

void PrintTo(const MovementDateCase& c, std::ostream* out) { *out << c.name; }

class MovementDate : public ::testing::TestWithParam<MovementDateCase> {
protected:
    // The clock is fixed at the last second of 15 March 2024, so today must mean the clock's
    // calendar day even at its very end.
    void SetUp() override { os::clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59))); }
    void TearDown() override { os::clock::useRealTime(); }
};

TEST_P(MovementDate, OnlyTodayPasses)
{
    const MovementDateCase& c = GetParam();
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
    // A refused date must raise one information box and sound one tone; an accepted date does
    // neither.
    EXPECT_EQ(VALDATAMOV(c.vdatamov), c.today);
    const std::vector<gui::ShownBox> refused{
        {gui::BoxKind::Info,
         QStringLiteral("Data diferente da atual movimento não permitido , requer nivel menor que 3"),
         QStringLiteral("Informação")}};
    EXPECT_EQ(boxes.shown(), c.today ? std::vector<gui::ShownBox>{} : refused);
    const std::vector<os::sound::Tone> beep{{1000, 8}};
    EXPECT_EQ(sounds.tones(), c.today ? std::vector<os::sound::Tone>{} : beep);
}

// Only the exact day passes. The same day and month a year earlier is refused like any other day,
// and so is a default, empty Date.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementDate,
    ::testing::Values(MovementDateCase{"today", *text::Date::fromYmd(2024, 3, 15), true},
                      MovementDateCase{"yesterday", *text::Date::fromYmd(2024, 3, 14), false},
                      MovementDateCase{"tomorrow", *text::Date::fromYmd(2024, 3, 16), false},
                      MovementDateCase{"same day a year before", *text::Date::fromYmd(2023, 3, 15), false},
                      MovementDateCase{"empty date", text::Date(), false}),
    test::CaseName());

// Moving the clock by one day turns the same date from accepted to refused, so the check reads the
// clock on each call. Only the refused call adds a box.
TEST(MovementDateTest, TodayIsTheClocksDay)
{
    const text::Date day = *text::Date::fromYmd(2024, 3, 15);
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
    os::clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(VALDATAMOV(day));
    os::clock::setFixed(QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    EXPECT_FALSE(VALDATAMOV(day));
    // No fixture restores the clock for this test, so this call must run before the test ends.
    os::clock::useRealTime();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

} // namespace
} // namespace vz::validation
