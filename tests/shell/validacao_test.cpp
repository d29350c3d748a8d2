/*
 * Tests the CNPJ and CPF check-digit validators and NEGATIV through parameterized cases. Each
 * refusal must show exactly one alert with fixed text and title, and each acceptance none; a
 * BoxScript made inside each case collects the boxes.
 */
#include "shell/validacao.h"

#include "platform/gui/boxscript.h"

#include <gtest/gtest.h>

namespace vz::shell {
namespace {

struct NumberCase {
    const char* number;
    bool valid;
};

// Quotes the number, so the empty case stays visible in the test output.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.number << '"'; }

const gui::ShownBox kBadCnpj{gui::BoxKind::Alert, QStringLiteral("Cnpj Inválido"), QStringLiteral("Validação")};
const gui::ShownBox kBadCpf{gui::BoxKind::Alert, QStringLiteral("Cpf Inválido"), QStringLiteral("Validação")};

class CnpjCheck : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CnpjCheck, ChecksBothDigits)
{
    gui::BoxScript boxes;
    EXPECT_EQ(CNPJ(QString::fromLatin1(GetParam().number)), GetParam().valid);
    // A valid number must show no box, and an invalid one exactly one alert.
    EXPECT_EQ(boxes.shown(), GetParam().valid ? std::vector<gui::ShownBox>{} : std::vector{kBadCnpj});
}

INSTANTIATE_TEST_SUITE_P(Cases, CnpjCheck,
                         ::testing::Values(NumberCase{"11.222.333/0001-81", true},
                                           NumberCase{"11222333000181", true},
                                           NumberCase{"60.746.948/0001-12", true},
                                           NumberCase{"11.222.333/0001-82", false}, // second digit
                                           NumberCase{"11.222.333/0001-71", false}, // first digit
                                           NumberCase{"11.222.333/0002-81", false}, // a digit of the number
                                           // Blank: both check digits and the last two characters are 0.
                                           NumberCase{"", true},
                                           // A blank or a letter is a 0 that still takes its weight.
                                           NumberCase{"11222333 00181", true},
                                           NumberCase{"11222333XX0181", true},
                                           NumberCase{"1122233300181", false}, // one place short
                                           // Letters alone are zeros, and so are their check digits.
                                           NumberCase{"ABCDEFGHIJKLMN", true},
                                           NumberCase{"ABCDEFGHIJKL81", false}));

class CpfCheck : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CpfCheck, ChecksBothDigits)
{
    gui::BoxScript boxes;
    EXPECT_EQ(CPF(QString::fromLatin1(GetParam().number)), GetParam().valid);
    EXPECT_EQ(boxes.shown(), GetParam().valid ? std::vector<gui::ShownBox>{} : std::vector{kBadCpf});
}

INSTANTIATE_TEST_SUITE_P(Cases, CpfCheck,
                         ::testing::Values(NumberCase{"529.982.247-25", true},
                                           NumberCase{"52998224725", true},
                                           NumberCase{"111.444.777-35", true},
                                           NumberCase{"529.982.247-26", false},
                                           NumberCase{"529.982.247-15", false},
                                           NumberCase{"529.982.248-25", false},
                                           NumberCase{"", true},
                                           NumberCase{"000.000.000-00", true},
                                           NumberCase{"1114A4777-35", false}, // the letter counts as 0
                                           NumberCase{"111.444.777-3", false}));

// A default Decimal and one cent pass without a box; one cent below zero is refused with a single
// alert titled Erro.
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

} // namespace
} // namespace vz::shell
