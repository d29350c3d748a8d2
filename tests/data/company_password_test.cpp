/*
 * Tests the company password scheme. pbkdf2Sha256 is checked against fixed vectors, and protect
 * must turn a password into a salted value exactly passwordWidth wide that does not contain the
 * password. matches accepts a typed password against either a protected value or a clear stored
 * one, and isProtected tells the two apart. A blank password stays blank, and a protected value
 * always carries a small letter, which no clear value that could have been typed ever has.
 */
#include "data/company_password.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::data {
namespace {

// Each byte becomes two lowercase digits, high nibble first: 0xAC gives "ac", so 64 bytes give 128
// characters.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA256 test vectors.
TEST(Pbkdf2, MatchesPublishedVectors)
{
    EXPECT_EQ(hex(pbkdf2Sha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(hex(pbkdf2Sha256("Password", "NaCl", 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

TEST(Senha, ProtectedFormFitsTheFieldAndHidesThePassword)
{
    // protect fills the field exactly, never blank, and never holds the password itself.
    const std::string stored = protect("SEGREDO");
    ASSERT_EQ(stored.size(), static_cast<size_t>(passwordWidth));
    EXPECT_TRUE(isProtected(stored));
    EXPECT_EQ(stored.find("SEGREDO"), std::string::npos);
    EXPECT_NE(stored.find_first_not_of(' '), std::string::npos); // never blank
    // Salted: the same password twice gives two different values (a clash of
    // two of 262144 salts is possible but would have to happen three times).
    const std::string other1 = protect("SEGREDO");
    const std::string other2 = protect("SEGREDO");
    // Fails only if all three protections of the same password came out equal.
    EXPECT_FALSE(stored == other1 && stored == other2);
}

struct MatchCase {
    const char* name;
    std::string stored;
    std::string typed;
    bool expected;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class SenhaMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SenhaMatch, ChecksTheTypedPassword)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(matches(c.stored, c.typed), c.expected) << c.name;
}

// Protected once when the tests start; all the cases below share this one salted value.
const std::string protectedAbc = protect("ABC");

// Trailing blanks from the field still match and case matters. The protected value typed in does
// not match itself. Clear stored values match only as a whole word, not by prefix, even when they
// use the characters a protected value uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, SenhaMatch,
    ::testing::Values(
        MatchCase{"right", protectedAbc, "ABC", true},
        MatchCase{"right as the field holds it", protectedAbc, "ABC       ", true},
        MatchCase{"wrong", protectedAbc, "ABD", false},
        MatchCase{"wrong case", protectedAbc, "abc", false},
        MatchCase{"blank typed", protectedAbc, "", false},
        MatchCase{"the stored hash typed in", protectedAbc, protectedAbc, false},
        MatchCase{"legacy clear value", "SENHA1    ", "SENHA1", true},
        MatchCase{"legacy clear value, wrong", "SENHA1    ", "SENHA2", false},
        MatchCase{"legacy clear value, prefix only", "SENHA1    ", "SENHA", false},
        MatchCase{"legacy clear value, full width", "ABCDEFGHIJ", "ABCDEFGHIJ", true},
        MatchCase{"legacy clear value in the hash alphabet", "*ABC123./Z", "*ABC123./Z", true},
        MatchCase{"legacy clear value in the hash alphabet, wrong", "*ABC123./Z", "*ABC123./Y", false},
        MatchCase{"legacy clear value of nine digits", "*123456789", "*123456789", true},
        MatchCase{"blank stored, blank typed", "          ", "", true},
        MatchCase{"blank stored, something typed", "          ", "X", false}),
    vz::test::CaseName());

// A clear value can only ever have matched a typed password, and the password
// field turns letters into capitals: no clear value that opened a company has
// a small letter, and every protected value has one.
TEST(Senha, ProtectedFormIsNeverAWorkingClearValue)
{
    // Clear values starting with "*" and holding no small letter must not be taken for protected
    // ones.
    for (const char* legacy : {"*ABCDEFGHI", "*./0123456", "*Z9Z9Z9Z9Z", "*.........", "*ABC      "})
        EXPECT_FALSE(isProtected(legacy)) << legacy;
    for (int i = 0; i < 12; ++i) {
        const std::string stored = protect("X" + std::to_string(i));
        ASSERT_TRUE(isProtected(stored)) << stored;
        EXPECT_NE(stored.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << stored;
        EXPECT_TRUE(matches(stored, "X" + std::to_string(i))) << stored;
    }
}

TEST(Senha, BlankPasswordStaysBlank)
{
    // A blank or all-blank password gives an all-blank field, which isProtected rejects.
    EXPECT_EQ(protect(""), std::string(passwordWidth, ' '));
    EXPECT_EQ(protect("   "), std::string(passwordWidth, ' '));
    EXPECT_FALSE(isProtected(protect("")));
}

TEST(Senha, FullWidthPasswordsAreToldApartByTheirLastCharacter)
{
    // Ten characters fill the field, so the last one must still count: "ABCDEFGHIK" must not
    // match.
    const std::string stored = protect("ABCDEFGHIJ");
    EXPECT_TRUE(matches(stored, "ABCDEFGHIJ"));
    EXPECT_FALSE(matches(stored, "ABCDEFGHIK"));
}

} // namespace
} // namespace vz::data
