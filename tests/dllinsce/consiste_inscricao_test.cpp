// The library's export, state by state: the worked examples of each state's
// published check (formatted as there), registrations of real taxpayers kept
// by a public validator's test suite (bare), and, where a rule has a corner no
// published number shows, numbers worked out by hand (marked "by hand").
// Each is also tried bare and with a lower-case state; every rejected number
// differs from a valid one in a check digit, a prefix, the length or a kind.
#include "dllinsce/dllinsce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One state's cases. Each number in valid must come back IE_VALID and each in rejected
// IE_REJECTED, both tried as written and bare.
struct StateTable {
    // The code passed to the export; the instantiation's name generator also uses it as the test
    // name.
    const char* state;
    std::vector<const char*> valid;
    std::vector<const char*> rejected;
};

// Lets gtest print a failing parameter as its state code rather than as the bytes of the struct.
void PrintTo(const StateTable& table, std::ostream* out) { *out << table.state; }

// Each row becomes one instantiated test and is also walked by the exempt test, so a state added
// here is checked both ways.
const StateTable kStates[] = {
    {"AC", {"01.004.823/001-12", "0102190200165", "0101296300289", "0100258700145"},
     {"01.004.823/001-13", "01.004.823/001-02", "0102190200161", "0101296300282", "01006620001310",
      "02.004.823/001-12" /* not 01 */}},
    {"AL", {"24000004-8", "241065550", "248501410", "246014342"},
     {"24000004-9", "241065551", "246014341", "2400000048", "34000004-8" /* not 24 */}},
    {"AM", {"042933684", "041330188", "042357071", "04.221.538-2"},
     {"042933681", "041330181", "0429336840", "000000000" /* a sum below 11 gives 11 - sum */}},
    {"AP",
     {"03.012.345-9", "030380340", "030317541", "030273455", "030131818", "030069381",
      "03.000.002-0" /* by hand: first range, remainder 0 gives 0 */,
      "03.017.007-1" /* by hand: second range, remainder 0 gives 1 */,
      "03.019.029-0" /* by hand: from 03019023 on, no constant */},
     {"030380341", "030317542", "030273465", "030132818", "030069281", "03.017.007-0", "03.000.002-1",
      "04.012.345-9" /* not 03 */}},
    {"BA",
     {"123456-63", "612345-57", "1234567-48", "1623456-51", "1000003-06", "41902653", "77893325", "09874624"},
     {"123456-64", "123456-73", "612345-58", "1234567-49", "1623456-41", "41902652", "77893322", "51153772",
      "14621861", "09874625", "098746250"}},
    {"CE", {"06000001-5", "063873770", "061876640", "069108595"},
     {"06000001-6", "063873771", "061876641", "0691085910"}},
    {"DF", {"07.300.001/001-09", "0732709900174", "0730562700176", "0824761500136"},
     {"07.300.001/001-08", "0732709900171", "0824761500137", "07479879001010", "09.300.001/001-09"}},
    {"ES", {"30118832-7", "082376123", "082106029", "082585300"},
     {"30118832-8", "082376121", "082106021", "0825885710"}},
    {"GO",
     {"10.987.654-7", "103450599", "104197633", "104555270", "11.094.402-0", "11.094.402-1",
      "10.103.105-1" /* by hand: remainder 1 inside 10103105-10119997 gives 1 */,
      "10.120.003-0" /* by hand: remainder 1 outside it gives 0 */, "20.123.456-4" /* by hand: series 20-29 */},
     {"10.987.654-8", "103450591", "104197631", "1045552710", "11.094.402-2", "10.103.105-0", "10.120.003-1",
      "30.987.654-7" /* not a series of the state */}},
    {"MA", {"12.000.038-5", "121498298", "122045041", "123110130"},
     {"12.000.038-6", "121498291", "122045040", "1215300610", "13.000.038-5" /* not 12 */}},
    {"MG", {"062.307.904/0081", "2615950220092", "7000547460067", "0620297160299"},
     {"062.307.904/0082", "062.307.904/0071", "2615950220091", "0620297160291", "06202971602910", "06230790400"}},
    {"MS", {"28.040.538-3", "283370645", "283235560", "50.123.456-0" /* by hand: series 50 */},
     {"28.040.538-4", "283370641", "283235561", "2833521210", "29.040.538-3" /* not 28 or 50 */}},
    {"MT", {"0013000001-9", "00133337413", "00131235460", "130000019" /* zeros on the left are implied */},
     {"0013000001-8", "00133337411", "00131235461", "130000018", "001324657110"}},
    {"PA", {"15-999999-5", "75000002-3", "151925941", "152355650"},
     {"15-999999-6", "151925940", "152336261", "801234565", "741234564", "1523469110"}},
    {"PB", {"06000001-5", "161435947", "161462715", "160506328"},
     {"06000001-6", "161435941", "161462711", "1605063210"}},
    {"PE", {"0321418-40", "18.1.001.0000004-9", "027693368", "18171203059328", "18171001920081"},
     {"0321418-41", "0321418-30", "18.1.001.0000004-8", "027693361", "18171203059321", "18171001920080",
      "0303745210"}},
    {"PI", {"01234567-9", "169609154", "194549992", "194661059"},
     {"01234567-8", "169609151", "194549991", "1940104010"}},
    {"PR", {"123.45678-50", "4100161414", "9020581252", "1011473551"},
     {"123.45678-51", "123.45678-40", "4100161411", "9020581251", "90535271710"}},
    {"RJ", {"99.999.99-3", "78890169", "78724994", "78205350"},
     {"99.999.99-4", "78890161", "78724991", "85190880", "788736510"}},
    {"RN", {"20.040.040-1", "20.0.040.040-0", "200887890", "2074337760", "2010665163"},
     {"20.040.040-2", "20.0.040.040-1", "200887891", "2074337761", "20757784410", "21.040.040-1" /* not 20 */}},
    {"RO", {"0000000062521-3", "101.62521-3", "00000001656554", "00000001765931"},
     {"0000000062521-4", "101.62521-4", "00000001656551", "00000001765930", "000000017659301"}},
    {"RR", {"24006628-1", "240151303", "240042104", "240106210"},
     {"24006628-2", "240151301", "240042101", "2400039110", "25006628-1" /* not 24 */}},
    {"RS", {"224/3658792", "0240130111", "0963376217", "0962003670"},
     {"224/3658793", "0240130110", "0963376211", "09620036710"}},
    {"SC", {"251.040.852", "255830696", "253952662", "252625080"},
     {"251.040.853", "255830691", "253952661", "2511304810"}},
    {"SE", {"27123456-3", "271126973", "271233648", "270622020"},
     {"27123456-4", "271126971", "271233641", "2713079810"}},
    {"SP",
     {"110.042.490.114", "P-01100424.3/002", "692015742119", "645169551117", "649005952111", "P045274182118",
      "P045098357117"},
     {"110.042.490.115", "110.042.491.114", "692015742111", "645274188111", "649005952110",
      "P-01100424.4/002", "P-11100424.3/002" /* a 0 follows the P */, "P0450983521110", "P645098352111",
      "01100424.3/002" /* the producer's number without its P */}},
    {"TO",
     {"29.01.022783-6", "29.99.022783-6", "29.022.783-6", "290021014", "293799490", "290655293"},
     {"29.01.022783-7", "29.04.022783-6" /* kinds are 01, 02, 03 and 99 */, "290921014", "293799491",
      "990655293", "6937427820"}},
};

// Lets the tests pass std::string to the C export, which takes the registration and the state as C
// strings and answers with an IE_ code.
int check(const std::string& registration, const std::string& state)
{
    // c_str() stays valid for the whole call because the strings outlive it.
    return ConsisteInscricaoEstadual(registration.c_str(), state.c_str());
}

// Strips only '.', '-' and '/'. A leading P and any spaces stay, so "P-01100424.3/002" becomes
// "P011004243002" and "224/3658792" becomes "2243658792".
std::string bare(const std::string& formatted)
{
    std::string digits;
    // Every other character, letters included, is kept, so a bare form is only digits when the
    // formatted one had no other marks.
    for (char c : formatted)
        if (c != '.' && c != '-' && c != '/')
            digits += c;
    return digits;
}

// Lower-cases the letters A to Z one byte at a time and passes every other byte through, so "SP"
// gives "sp" whatever the locale.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Parameterized over StateTable, so each state runs and fails as its own case.
class StateRegistrations : public ::testing::TestWithParam<StateTable> {};

TEST_P(StateRegistrations, PublishedNumbersPassAndAlteredOnesAreRejected)
{
    // Bound by reference to the kStates row, which lives for the whole program.
    const StateTable& table = GetParam();
    // Each valid number is tried three ways: as written, bare, and with two leading and one
    // trailing space against a lower-case state. The export must therefore trim the number and
    // take the state in either case.
    for (const char* registration : table.valid) {
        EXPECT_EQ(check(registration, table.state), IE_VALID) << registration;
        EXPECT_EQ(check(bare(registration), table.state), IE_VALID) << bare(registration);
        // The spaces are added around the formatted text, not the bare one.
        EXPECT_EQ(check("  " + std::string(registration) + " ", lower(table.state)), IE_VALID) << registration;
    }
    // Rejected numbers are tried only as written and bare. Stripping the separators leaves the
    // same digits, so the bare form must fail too.
    for (const char* registration : table.rejected) {
        EXPECT_EQ(check(registration, table.state), IE_REJECTED) << registration;
        // A bare rejected number that came back IE_MALFORMED would also fail here, so dropping the
        // marks must not make a number unreadable.
        EXPECT_EQ(check(bare(registration), table.state), IE_REJECTED) << bare(registration);
    }
}

// Names each case by its state code, for example
// EveryState/StateRegistrations.PublishedNumbersPassAndAlteredOnesAreRejected/SP.
INSTANTIATE_TEST_SUITE_P(EveryState, StateRegistrations, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<StateTable>& info) { return std::string(info.param.state); });

// Each number is judged by the named state's rule only. RR and AL numbers both begin with 24, yet
// Roraima's valid 24006628-1 fails Alagoas's check.
TEST(ConsisteInscricaoEstadual, ANumberOfOneStateIsRejectedInAnother)
{
    // The same São Paulo number is tried against SP and then RJ.
    EXPECT_EQ(check("110.042.490.114", "SP"), IE_VALID);
    EXPECT_EQ(check("110.042.490.114", "RJ"), IE_REJECTED);
    EXPECT_EQ(check("24006628-1", "RR"), IE_VALID);
    EXPECT_EQ(check("24006628-1", "AL"), IE_REJECTED);
    // Zeros on the left are implied in Mato Grosso only.
    EXPECT_EQ(check("0130000019", "MT"), IE_VALID);
    // "12345679" is PI's valid 012345679 with its leading zero dropped, and PI rejects it.
    EXPECT_EQ(check("12345679", "PI"), IE_REJECTED);
}

// The state is judged before the number. ISENTO, valid in every known state, and an empty number,
// malformed in a known one, both give IE_UNKNOWN_STATE here.
TEST(ConsisteInscricaoEstadual, UnknownStatesAreToldApart)
{
    // Empty, blank, one letter, three letters, an inner space, and two-letter codes outside the
    // table all count as unknown.
    for (const char* state : {"XX", "", "  ", "S", "SPX", "BR", "S P", "EX"}) {
        EXPECT_EQ(check("110.042.490.114", state), IE_UNKNOWN_STATE) << '"' << state << '"';
        EXPECT_EQ(check("ISENTO", state), IE_UNKNOWN_STATE) << '"' << state << '"';
        EXPECT_EQ(check("", state), IE_UNKNOWN_STATE) << '"' << state << '"';
    }
    // A null state pointer gives the same IE_UNKNOWN_STATE as an unknown code.
    EXPECT_EQ(ConsisteInscricaoEstadual("110.042.490.114", nullptr), IE_UNKNOWN_STATE);
}

// IE_MALFORMED is for text that is not a registration at all. A wrong length, prefix or check
// digit of a readable number is IE_REJECTED instead.
TEST(ConsisteInscricaoEstadual, NothingOrOtherCharactersAreMalformed)
{
    struct Case {
        const char* registration;
        const char* state;
    };
    // A P is accepted only once, at the very start and only for SP, so doubled, trailing, or under
    // MG it is malformed. ISENTA is not the exempt word. Letters, a comma, trailing text or
    // non-ASCII bytes after a valid number make it malformed.
    const Case cases[] = {
        {"", "SP"},           {"         ", "MG"},         {"./-", "RJ"},          {"P", "SP"},
        {"P-", "SP"},         {"24000004A", "AL"},        {"A24000004-8", "AL"},  {"24000004,8", "AL"},
        {"ISENTA", "PR"},     {"24000004-8 X", "AL"},     {"PP01100424.3/002", "SP"},
        {"P-01100424.3/002", "MG"} /* only São Paulo's producers carry a P */,
        {"01100424.3/002P", "SP"}, {"110.042.490.114\xC3\xA9", "SP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.registration, c.state), IE_MALFORMED) << '"' << c.registration << "\" " << c.state;
    // A null registration gives IE_MALFORMED, where a null state gave IE_UNKNOWN_STATE.
    EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, "SP"), IE_MALFORMED);
}

// The exempt word passes for each state in kStates, upper case or lower case, with spaces around
// it.
TEST(ConsisteInscricaoEstadual, ExemptIsValidInEveryState)
{
    for (const StateTable& table : kStates) {
        EXPECT_EQ(check("ISENTO", table.state), IE_VALID) << table.state;
        EXPECT_EQ(check(" isento  ", table.state), IE_VALID) << table.state;
    }
}

} // namespace
