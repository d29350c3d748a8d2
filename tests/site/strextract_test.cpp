#include "site/strextract.h"

#include <gtest/gtest.h>

namespace {

struct ExtractCase {
    const char* text;
    const char* start;
    const char* end;
    const char* expected;
};

class StrExtract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(StrExtract, CutsBetweenTheMarkers)
{
    const ExtractCase& c = GetParam();
    EXPECT_EQ(vz::site::STREXTRACT(QString::fromUtf8(c.text), QString::fromUtf8(c.start), QString::fromUtf8(c.end)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrExtract,
    ::testing::Values(
        // The version file's markers.
        ExtractCase{R"(<v liv="02.2016.02" reg="7"/>)", R"(liv=")", R"(" reg=)", "02.2016.02"},
        ExtractCase{R"(<v liv="" reg="7"/>)", R"(liv=")", R"(" reg=)", ""},
        // Only the first start marker and the first end marker after it count.
        ExtractCase{R"(liv="a" reg= liv="b" reg=)", R"(liv=")", R"(" reg=)", "a"},
        ExtractCase{R"(x" reg= liv="b" reg=)", R"(liv=")", R"(" reg=)", "b"},
        // No end marker: the rest of the text.
        ExtractCase{R"(<v liv="02.2016.03"/>)", R"(liv=")", R"(" reg=)", R"(02.2016.03"/>)"},
        // No start marker: the rest begins at the character whose position
        // (from 1) is the marker's length, the fifth here.
        ExtractCase{R"(<v version="02.2016.02" reg="7"/>)", R"(liv=")", R"(" reg=)", R"(ersion="02.2016.02)"},
        ExtractCase{"abcdefgh", R"(liv=")", R"(" reg=)", "efgh"},
        ExtractCase{"abc", R"(liv=")", R"(" reg=)", ""},
        ExtractCase{"", R"(liv=")", R"(" reg=)", ""},
        // A one-character marker that is missing starts at the first character.
        ExtractCase{"abc]def", "[", "]", "abc"},
        // Empty markers never occur.
        ExtractCase{"abc]def", "", "]", "abc"},
        ExtractCase{"[abc", "[", "", "abc"},
        // Texts beyond ASCII are cut by characters.
        ExtractCase{"Versão:ç1.2ã;", "ç", ";", "1.2ã"}));

} // namespace
