// The tables another engine wrote, opened through the work areas: counts,
// fields, index order walks and the seek probes of the fixture's expected
// results, with deleted records shown and hidden.
#include "dbf_test_helper.h"

#include "platform/table/engine.h"
#include "support/temp_folder.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace vz::table {
namespace {

// Expected outcome of one seek, from a probe line. recno stays 0 when the line gives "-".
struct Probe {
    std::string key; // as written in the expectations, escapes decoded
    bool emptyDate = false;
    bool soft = false;
    bool hideDeleted = false;
    bool found = false;
    bool eof = false;
    std::uint32_t recno = 0;
};

// keys counts every entry of the tag, and visible counts the entries seen with deleted records
// hidden. recseqMd5 is the digest of the record numbers walked with deleted records shown.
struct TagExpectation {
    int order = 0;
    std::string name;
    char type = 'C';
    std::uint32_t keys = 0;
    std::uint32_t visible = 0;
    std::string recseqMd5;
    std::vector<Probe> probes;
};

// count comes from the TABLE line's hdrcount. The records line supplies only the deleted count.
struct TableExpectation {
    std::string name;
    std::uint32_t count = 0;
    std::size_t fields = 0;
    std::uint32_t deleted = 0;
    std::vector<TagExpectation> tags;
};

// Each \x followed by two hex digits becomes one byte, and every other character is copied as it
// is. A backslash with fewer than three characters after it is kept literally.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
            // Together with the loop's ++i, this skips the four characters of the escape.
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Each line matches at most one pattern and is attached to the last table or tag read. The
// expectation file must therefore list TABLE, fields, records, TAG, keys and probe lines in that
// nesting.
std::vector<TableExpectation> readExpectations()
{
    std::ifstream in(test::fixturesDir() / "cdx-peer-1k" / "check-expected.txt");
    std::vector<TableExpectation> tables;
    const std::regex table(R"re(^TABLE (\w+) .* hdrcount=(\d+) )re");
    const std::regex fields(R"re(^  fields: (\d+) )re");
    const std::regex records(R"re(^  records=(\d+) deleted=(\d+))re");
    const std::regex tag(R"re(^  TAG (\d+) (\w+) .* type=(\w) )re");
    const std::regex keys(R"re(^    keys=(\d+) visible=(\d+) recseq-md5=(\w+))re");
    // A probe key is written in one of three forms: (empty date), quoted text (group 2, which may
    // hold escapes) or bare digits (group 3). rec is a number or "-".
    const std::regex probe(R"re(^    probe (\(empty date\)|"(.*)"|(\d+)) (hard|soft) (show|hide)-deleted -> found=(\w) eof=(\w) rec=(\d+|-))re");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, table)) {
            tables.push_back({m[1], static_cast<std::uint32_t>(std::stoul(m[2])), 0, 0, {}});
        } else if (std::regex_search(line, m, fields)) {
            tables.back().fields = std::stoul(m[1]);
        } else if (std::regex_search(line, m, records)) {
            tables.back().deleted = static_cast<std::uint32_t>(std::stoul(m[2]));
        } else if (std::regex_search(line, m, tag)) {
            tables.back().tags.push_back({std::stoi(m[1]), m[2], m[3].str()[0], 0, 0, "", {}});
        } else if (std::regex_search(line, m, keys)) {
            auto& t = tables.back().tags.back();
            t.keys = static_cast<std::uint32_t>(std::stoul(m[1]));
            t.visible = static_cast<std::uint32_t>(std::stoul(m[2]));
            t.recseqMd5 = m[3];
        } else if (std::regex_search(line, m, probe)) {
            Probe p;
            p.emptyDate = m[1] == "(empty date)";
            // Only quoted keys are unescaped, and bare digits are used as written.
            p.key = m[2].matched ? unescape(m[2]) : m[3].str();
            p.soft = m[4] == "soft";
            p.hideDeleted = m[5] == "hide";
            p.found = m[6] == "T";
            p.eof = m[7] == "T";
            p.recno = m[8] == "-" ? 0 : static_cast<std::uint32_t>(std::stoul(m[8]));
            tables.back().tags.back().probes.push_back(p);
        }
    }
    return tables;
}

class FixtureTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests work on a copy, so opening the tables cannot change the fixture.
        test::copyFixture("cdx-peer-1k", folder.path());
        expectations = readExpectations();
        ASSERT_EQ(expectations.size(), 4u);
    }
    void TearDown() override
    {
        closeAll();
        // The deleted-hidden setting is not tied to the work area, so it is reset here for the
        // next test.
        setDeletedHidden(false);
    }
    test::TempFolder folder;
    std::vector<TableExpectation> expectations;
};

TEST_F(FixtureTables, CountsAndFieldsMatch)
{
    for (const auto& table : expectations) {
        WorkArea* area = use(folder.file(table.name + ".DBF"), {}, OpenMode::Shared);
        ASSERT_NE(area, nullptr) << table.name;
        EXPECT_EQ(area->alias(), table.name);
        EXPECT_EQ(area->lastRec(), table.count);
        EXPECT_EQ(area->structure().size(), table.fields);
        // Field numbers start at 1, so the number one past the last field must give an empty name.
        EXPECT_EQ(area->fieldName(static_cast<int>(table.fields) + 1), "");
        EXPECT_EQ(area->orders().size(), table.tags.size());
        EXPECT_EQ(area->ordNumber(), 1); // the first tag controls
        std::uint32_t deleted = 0;
        // Visiting every record by number counts deleted records apart from any index order.
        for (std::uint32_t r = 1; r <= area->lastRec(); ++r) {
            area->goTo(r);
            deleted += area->deleted() ? 1 : 0;
        }
        EXPECT_EQ(deleted, table.deleted) << table.name;
        closeArea(table.name);
    }
}

TEST_F(FixtureTables, EveryTagWalksInTheExpectedOrder)
{
    for (const auto& table : expectations) {
        WorkArea* area = use(folder.file(table.name + ".DBF"), {}, OpenMode::Shared);
        ASSERT_NE(area, nullptr);
        for (const auto& tag : table.tags) {
            area->ordSetFocus(tag.name);
            // Setting focus by name must give the order number the fixture lists for that tag.
            ASSERT_EQ(area->ordNumber(), tag.order);
            for (bool hide : {false, true}) {
                setDeletedHidden(hide);
                QCryptographicHash md5(QCryptographicHash::Md5);
                std::uint32_t walked = 0;
                for (area->goTop(); !area->eof(); area->skip()) {
                    const std::uint32_t r = area->recNo();
                    // Each record number is fed to the digest as four bytes, low byte first. The
                    // digest is compared only for the walk that shows deleted records.
                    const char bytes[4] = {char(r & 0xFF), char((r >> 8) & 0xFF), char((r >> 16) & 0xFF),
                                           char(r >> 24)};
                    md5.addData(QByteArrayView(bytes, 4));
                    ++walked;
                }
                EXPECT_EQ(walked, hide ? tag.visible : tag.keys) << tag.name;
                if (!hide) {
                    EXPECT_EQ(md5.result().toHex().toStdString(), tag.recseqMd5) << tag.name;
                }
                // The same walk backwards ends where the forward one began.
                std::uint32_t back = 0, firstForward = 0;
                // The first record of the forward walk is noted, so the backward walk can be
                // checked to end on it.
                area->goTop();
                firstForward = area->recNo();
                std::uint32_t lastSeen = 0;
                for (area->goBottom(); !area->bof(); area->skip(-1)) {
                    lastSeen = area->recNo();
                    ++back;
                }
                EXPECT_EQ(back, walked) << tag.name;
                EXPECT_EQ(lastSeen, firstForward) << tag.name;
                // Skipping back past the first record sets bof but leaves the area on that first
                // record.
                EXPECT_EQ(area->recNo(), firstForward); // bof stays on the first record
            }
            setDeletedHidden(false);
        }
        closeArea(table.name);
    }
}

TEST_F(FixtureTables, SeekProbesGiveTheExpectedOutcome)
{
    int probes = 0;
    for (const auto& table : expectations) {
        WorkArea* area = use(folder.file(table.name + ".DBF"), {}, OpenMode::Shared);
        ASSERT_NE(area, nullptr);
        for (const auto& tag : table.tags) {
            area->ordSetFocus(tag.order);
            for (const auto& p : tag.probes) {
                setDeletedHidden(p.hideDeleted);
                // Date tags seek a Date built from the eight-digit key, or an empty Date. Other
                // tags seek the key text as it is.
                Value key = tag.type == 'D' ? Value(p.emptyDate ? Date() : *Date::fromDtos(p.key)) : Value(p.key);
                const std::string what = tag.name + " \"" + p.key + (p.soft ? "\" soft" : "\" hard")
                                         + (p.hideDeleted ? " hidden" : " shown");
                EXPECT_EQ(area->seek(key, p.soft), p.found) << what;
                EXPECT_EQ(area->found(), p.found) << what;
                EXPECT_EQ(area->eof(), p.eof) << what;
                // At eof the area stands on lastRec + 1, whatever rec the probe line gives.
                const std::uint32_t expected = p.eof ? area->lastRec() + 1 : p.recno;
                EXPECT_EQ(area->recNo(), expected) << what;
                ++probes;
            }
        }
        setDeletedHidden(false);
        closeArea(table.name);
    }
    // The total over all tables catches probe lines lost in parsing, which would otherwise run
    // fewer checks unnoticed.
    EXPECT_EQ(probes, 652);
}

} // namespace
} // namespace vz::table
