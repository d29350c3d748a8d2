#include "site/strextract.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct ExtractCase {
    const char* name;
    const char* text;
    const char* start;
    const char* end;
    const char* expected;
};

void PrintTo(const ExtractCase& c, std::ostream* out) { *out << c.name; }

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
        ExtractCase{"TheVersion", R"(<v liv="02.2016.02" reg="7"/>)", R"(liv=")", R"(" reg=)", "02.2016.02"},
        ExtractCase{"AnEmptyVersion", R"(<v liv="" reg="7"/>)", R"(liv=")", R"(" reg=)", ""},
        // Only the first start marker and the first end marker after it count.
        ExtractCase{"FirstStartMarker", R"(liv="a" reg= liv="b" reg=)", R"(liv=")", R"(" reg=)", "a"},
        ExtractCase{"FirstEndMarkerAfterTheStart", R"(x" reg= liv="b" reg=)", R"(liv=")", R"(" reg=)", "b"},
        // No end marker: the rest of the text.
        ExtractCase{"NoEndMarker", R"(<v liv="02.2016.03"/>)", R"(liv=")", R"(" reg=)", R"(02.2016.03"/>)"},
        // No start marker: the rest begins at the character whose position
        // (from 1) is the marker's length, the fifth here.
        ExtractCase{"NoStartMarker", R"(<v version="02.2016.02" reg="7"/>)", R"(liv=")", R"(" reg=)",
                    R"(ersion="02.2016.02)"},
        ExtractCase{"NoMarkers", "abcdefgh", R"(liv=")", R"(" reg=)", "efgh"},
        ExtractCase{"NoMarkersInAShortText", "abc", R"(liv=")", R"(" reg=)", ""},
        ExtractCase{"NoText", "", R"(liv=")", R"(" reg=)", ""},
        // A one-character marker that is missing starts at the first character.
        ExtractCase{"AMissingOneCharacterMarker", "abc]def", "[", "]", "abc"},
        // Empty markers never occur.
        ExtractCase{"AnEmptyStartMarker", "abc]def", "", "]", "abc"},
        ExtractCase{"AnEmptyEndMarker", "[abc", "[", "", "abc"},
        // Texts beyond ASCII are cut by characters.
        ExtractCase{"BeyondAscii", "Versão:ç1.2ã;", "ç", ";", "1.2ã"}),
    vz::test::CaseName());

} // namespace
