#include "validation/validacao.h"

#include "platform/gui/boxscript.h"
#include "platform/os/clock.h"
#include "platform/os/sound.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vz::validation {
namespace {

using Check = bool (*)(const QString&);

struct NumberCase {
    Check check;
    const char* number;
    bool valid;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << (c.check == CNPJ ? "CNPJ" : "CPF") << " \"" << c.number << '"';
}

class TaxNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TaxNumber, ChecksBothDigits)
{
    const NumberCase& c = GetParam();
    gui::BoxScript boxes;
    EXPECT_EQ(c.check(QString::fromLatin1(c.number)), c.valid);
    const QString message = c.check == CNPJ ? QStringLiteral("Cnpj Inválido") : QStringLiteral("Cpf Inválido");
    const std::vector<gui::ShownBox> refused{{gui::BoxKind::Alert, message, QStringLiteral("Validação")}};
    EXPECT_EQ(boxes.shown(), c.valid ? std::vector<gui::ShownBox>{} : refused);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxNumber,
                         ::testing::Values(NumberCase{CNPJ, "11.222.333/0001-81", true},
                                           NumberCase{CNPJ, "11222333000181", true},
                                           NumberCase{CNPJ, "60.746.948/0001-12", true},
                                           NumberCase{CNPJ, "11.222.333/0001-82", false}, // second digit
                                           NumberCase{CNPJ, "11.222.333/0001-71", false}, // first digit
                                           NumberCase{CNPJ, "11.222.333/0002-81", false}, // a digit of the number
                                           // Blank: both check digits and the last two characters are 0.
                                           NumberCase{CNPJ, "", true},
                                           // A blank or a letter is a 0 that still takes its weight.
                                           NumberCase{CNPJ, "11222333 00181", true},
                                           NumberCase{CNPJ, "11222333XX0181", true},
                                           NumberCase{CNPJ, "1122233300181", false}, // one place short
                                           // Letters alone are zeros, and so are their check digits.
                                           NumberCase{CNPJ, "ABCDEFGHIJKLMN", true},
                                           NumberCase{CNPJ, "ABCDEFGHIJKL81", false},
                                           NumberCase{CPF, "529.982.247-25", true},
                                           NumberCase{CPF, "52998224725", true},
                                           NumberCase{CPF, "111.444.777-35", true},
                                           NumberCase{CPF, "529.982.247-26", false},
                                           NumberCase{CPF, "529.982.247-15", false},
                                           NumberCase{CPF, "529.982.248-25", false},
                                           NumberCase{CPF, "", true},
                                           NumberCase{CPF, "000.000.000-00", true},
                                           NumberCase{CPF, "1114A4777-35", false}, // the letter counts as 0
                                           NumberCase{CPF, "111.444.777-3", false}));

TEST(NegativTest, RefusesOnlyBelowZero)
{
    gui::BoxScript boxes;
    EXPECT_TRUE(NEGATIV(text::Decimal()));
    EXPECT_TRUE(NEGATIV(text::Decimal::fromCents(1)));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(NEGATIV(text::Decimal::fromCents(-1)));
    EXPECT_EQ(boxes.shown(), (std::vector<gui::ShownBox>{{gui::BoxKind::Alert,
                                                          QStringLiteral("Este campo não aceita quantidade negativa"),
                                                          QStringLiteral("Erro")}}));
}

struct MovementDateCase {
    const char* name;
    text::Date vdatamov;
    bool today;
};

void PrintTo(const MovementDateCase& c, std::ostream* out) { *out << c.name; }

class MovementDate : public ::testing::TestWithParam<MovementDateCase> {
protected:
    void SetUp() override { os::clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59))); }
    void TearDown() override { os::clock::useRealTime(); }
};

TEST_P(MovementDate, OnlyTodayPasses)
{
    const MovementDateCase& c = GetParam();
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
    EXPECT_EQ(VALDATAMOV(c.vdatamov), c.today);
    const std::vector<gui::ShownBox> refused{
        {gui::BoxKind::Info,
         QStringLiteral("Data diferente da atual movimento não permitido , requer nivel menor que 3"),
         QStringLiteral("Informação")}};
    EXPECT_EQ(boxes.shown(), c.today ? std::vector<gui::ShownBox>{} : refused);
    const std::vector<os::sound::Tone> beep{{1000, 8}};
    EXPECT_EQ(sounds.tones(), c.today ? std::vector<os::sound::Tone>{} : beep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovementDate,
    ::testing::Values(MovementDateCase{"today", *text::Date::fromYmd(2024, 3, 15), true},
                      MovementDateCase{"yesterday", *text::Date::fromYmd(2024, 3, 14), false},
                      MovementDateCase{"tomorrow", *text::Date::fromYmd(2024, 3, 16), false},
                      MovementDateCase{"same day a year before", *text::Date::fromYmd(2023, 3, 15), false},
                      MovementDateCase{"empty date", text::Date(), false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(MovementDateTest, TodayIsTheClocksDay)
{
    const text::Date day = *text::Date::fromYmd(2024, 3, 15);
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
    os::clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(VALDATAMOV(day));
    os::clock::setFixed(QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    EXPECT_FALSE(VALDATAMOV(day));
    os::clock::useRealTime();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

} // namespace
} // namespace vz::validation
