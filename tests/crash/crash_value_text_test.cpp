// The quoted text of a value in the crash report (CGETINFO).
#include "crash/crash_value_text.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

namespace vz::crash {
namespace {

// Each case pairs a report value with the exact text CGETINFO must give for it; name only labels
// the case in test output.
struct QuotedCase {
    const char* name;
    ReportValue value;
    std::string quoted;
};

// Lets gtest print a failing case by its name rather than by the bytes of its fields.
void PrintTo(const QuotedCase& c, std::ostream* out) { *out << c.name; }

class Cgetinfo : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(Cgetinfo, QuotesTheValue) { EXPECT_EQ(CGETINFO(GetParam().value), GetParam().quoted); }

// The date case below shows this day as "05/03/2024": day, month, then a four-digit year.
const text::Date kDay = *text::Date::fromYmd(2024, 3, 5);

// The cases fix the rules: text goes in double quotes, numbers keep their decimals (123450 with 2
// places gives 1234.50), logicals become .T. or .F., no value gives nothing, a list shows its
// length right-aligned in four places with stars past 9999, and an object shows its class name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cgetinfo,
    ::testing::Values(
        QuotedCase{"text", table::Value("EMPRESA"), "\"EMPRESA\""},
        // Blanks and table bytes (Windows-1252) stay as they are.
        QuotedCase{"text_kept_whole", table::Value("  C\xC7 "), "\"  C\xC7 \""},
        QuotedCase{"empty_text", table::Value(""), "\"\""},
        QuotedCase{"number", table::Value(text::Decimal(123450, 2)), "1234.50"},
        QuotedCase{"negative_number", table::Value::number(-7), "-7"},
        QuotedCase{"zero", table::Value::number(0), "0"},
        QuotedCase{"date", table::Value(kDay), "05/03/2024"},
        QuotedCase{"empty_date", table::Value(text::Date()), "  /  /    "},
        QuotedCase{"true", table::Value(true), ".T."},
        QuotedCase{"false", table::Value(false), ".F."},
        QuotedCase{"no_value", table::Value(), ""},
        QuotedCase{"list", ListValue{3}, "Tam:    3"},
        QuotedCase{"empty_list", ListValue{0}, "Tam:    0"},
        QuotedCase{"list_of_four_places", ListValue{9999}, "Tam: 9999"},
        QuotedCase{"list_too_long_for_four_places", ListValue{12345}, "Tam: ****"},
        QuotedCase{"object", ObjectValue{"TDIALOG"}, "Classe: TDIALOG"},
        QuotedCase{"callback", CallbackValue{}, "{|| ... }"}),
    vz::test::CaseName());

} // namespace
} // namespace vz::crash
