// Index files written by another engine: every tag walks, counts and seeks as
// the fixture's check-expected.txt says; our updates keep them walkable.
#include "cdx_support_helper.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"

#include <QCryptographicHash>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace vz::table;
using namespace vz::table::test;

namespace {

// SetUp expects the expected file to describe exactly these four tables.
const char* const kTables[] = {"LIVCAIXA", "SEMPRE06", "HISTORIC", "CONTAS"};

// One "first[n]" or "last[n]" line of the expected file.
struct ExpectedEntry {
    std::size_t position; // 1-based in index order
    std::string value;
    std::uint32_t recno;
};

// One probe line: the value sought, its two mode words, and the found, eof and rec results.
struct Probe {
    std::string value;
    bool hard, hideDeleted, found, eof;
    std::uint32_t recno; // 0 when none
};

struct ExpectedTag {
    std::string name;
    char type = 'C';
    int length = 0;
    std::size_t keys = 0;
    std::string recMd5, keyMd5;
    std::vector<ExpectedEntry> ends;
    std::vector<Probe> probes;
};

// A value as the expected file writes it: quoted, bytes above 0x7E as \xHH.
std::string unquote(const std::string& text)
{
    // Text without surrounding quotes is returned unchanged. For example, the quoted text A\x80B
    // gives 'A', the byte 0x80 and 'B': at the backslash the two hex digits are read, i moves past
    // them, and the loop step moves on. Any other backslash yields the following character
    // literally.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string bytes;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'x' && i + 3 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (text[i] == '\\' && i + 2 < text.size()) {
            bytes += text[++i];
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// Returns the text after the first "name=" up to the next space; when no space follows, npos minus
// start makes substr take the rest of the line. An absent field gives an empty string.
std::string field(const std::string& line, const std::string& name)
{
    const auto at = line.find(name + "=");
    if (at == std::string::npos)
        return {};
    const auto start = at + name.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

std::map<std::string, std::vector<ExpectedTag>> readExpected()
{
    // Reads the tables from the fixture's expected file: a TABLE line opens a table, a TAG line
    // adds a tag to it, and the indented lines that follow fill in that last tag.
    std::ifstream in(vz::test::fixturesDir() / "cdx-peer-1k" / "check-expected.txt", std::ios::binary);
    std::map<std::string, std::vector<ExpectedTag>> tables;
    std::vector<ExpectedTag>* tags = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("TABLE ", 0) == 0) {
            // The pointer stays valid while later tables are added, because std::map never moves
            // its elements.
            tags = &tables[line.substr(6, line.find(' ', 6) - 6)];
        } else if (line.rfind("  TAG ", 0) == 0 && tags) {
            ExpectedTag& t = tags->emplace_back();
            const auto nameAt = line.find(' ', 6) + 1;
            t.name = line.substr(nameAt, line.find(' ', nameAt) - nameAt);
            t.type = field(line, "type")[0];
            t.length = std::stoi(field(line, "len"));
        } else if (!tags || tags->empty()) {
            continue;
        } else if (line.rfind("    keys=", 0) == 0) {
            tags->back().keys = std::stoul(field(line, "keys"));
            tags->back().recMd5 = field(line, "recseq-md5");
            tags->back().keyMd5 = field(line, "keyseq-md5");
        } else if (line.rfind("    first[", 0) == 0 || line.rfind("    last[", 0) == 0) {
            // For example, a line `    first[1] "ABC" #12` gives position 1, the value ABC with
            // its quotes removed, and record 12.
            const auto open = line.find('['), close = line.find(']'), hash = line.rfind(" #");
            tags->back().ends.push_back({std::stoul(line.substr(open + 1, close - open - 1)),
                                         unquote(line.substr(close + 2, hash - close - 2)),
                                         static_cast<std::uint32_t>(std::stoul(line.substr(hash + 2)))});
        } else if (line.rfind("    probe ", 0) == 0) {
            const auto arrow = line.find(" -> ");
            // The two words before " -> " are the mode; the value runs from column 10 up to them,
            // so a value containing spaces is kept whole.
            const auto modeAt = line.rfind(' ', line.rfind(' ', arrow - 1) - 1);
            Probe p;
            p.value = unquote(line.substr(10, modeAt - 10));
            p.hard = line.compare(modeAt + 1, 4, "hard") == 0;
            // Only counts when "hide-deleted" appears between the mode and the arrow.
            p.hideDeleted = line.find("hide-deleted", modeAt) < arrow;
            p.found = field(line, "found") == "T";
            p.eof = field(line, "eof") == "T";
            const std::string rec = field(line, "rec");
            // The expected file writes "-" when no record is positioned.
            p.recno = rec == "-" ? 0 : static_cast<std::uint32_t>(std::stoul(rec));
            tags->back().probes.push_back(p);
        }
    }
    return tables;
}

// The key bytes of a value as the expected file writes it.
std::string keyOf(const ExpectedTag& tag, const std::string& value, bool padded)
{
    // Dates are written as DTOS text, or as "(empty date)" for the empty date.
    if (tag.type == 'D')
        return value == "(empty date)" ? encodeDateKey(Date()) : encodeDateKey(*Date::fromDtos(value));
    if (tag.type == 'N')
        return encodeNumberKey(std::stod(value));
    // Padded to the tag length when a whole stored entry is compared; left unpadded for probes,
    // which seek by prefix.
    return padded ? encodeKey(Value(value), KeyType::Character, tag.length) : value;
}

// The key as the digest counts it: a date as its DTOS text.
std::string digestText(const ExpectedTag& tag, const std::string& key)
{
    // The key digest hashes a date as its DTOS text rather than its encoded key bytes.
    return tag.type == 'D' ? decodeDateKey(key).dtos() : key;
}

std::string md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

class CdxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyCdxFixture(folder);
        expected = readExpected();
        ASSERT_EQ(expected.size(), 4u);
    }

    // Fills facts for the caller, who needs the deleted flags, and applies the key types the DBF
    // gives to the tags before any walk.
    std::unique_ptr<CdxFile> openTable(const std::string& table, DbfFacts& facts)
    {
        facts = readDbfFacts(folder.file(table + ".DBF"));
        auto cdx = CdxFile::open(folder.file(table + ".CDX"), OpenMode::Shared);
        setKeyTypesFromDbf(*cdx, facts);
        return cdx;
    }

    vz::test::TempFolder folder;
    std::map<std::string, std::vector<ExpectedTag>> expected;
};

TEST_F(CdxFixture, EveryTagWalksCountsAndSeeksAsExpected)
{
    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        DbfFacts facts;
        auto cdx = openTable(table, facts);
        const auto& tags = expected.at(table);
        ASSERT_EQ(cdx->tags().size(), tags.size());
        for (std::size_t t = 0; t < tags.size(); ++t) {
            const ExpectedTag& want = tags[t];
            SCOPED_TRACE(want.name);
            const int tag = static_cast<int>(t);
            ASSERT_EQ(cdx->tags()[t].name, want.name); // creation order
            EXPECT_EQ(cdx->tags()[t].keyLength, want.length);
            // The expected file lists six end entries per tag; fewer would mean it was parsed
            // wrongly.
            ASSERT_EQ(want.ends.size(), 6u);
            ASSERT_FALSE(want.probes.empty());
            const auto entries = walkTag(*cdx, tag);
            ASSERT_EQ(entries.size(), want.keys);
            // Each record number is appended as four little-endian bytes in walk order and each
            // key as its digest text, then both are hashed with MD5 and compared as hex.
            QByteArray recnos, keys;
            for (const auto& e : entries) {
                const std::uint32_t r = e.recno;
                const char le[4] = {char(r & 0xFF), char((r >> 8) & 0xFF), char((r >> 16) & 0xFF), char(r >> 24)};
                recnos.append(le, 4);
                const std::string text = digestText(want, e.key);
                keys.append(text.data(), static_cast<qsizetype>(text.size()));
            }
            EXPECT_EQ(md5(recnos), want.recMd5);
            EXPECT_EQ(md5(keys), want.keyMd5);
            for (const auto& end : want.ends) {
                ASSERT_LE(end.position, entries.size());
                // Positions are 1-based, hence the - 1.
                EXPECT_EQ(entries[end.position - 1], (KeyEntry{keyOf(want, end.value, true), end.recno}))
                    << "entry " << end.position;
            }
            auto backwards = walkTagBackwards(*cdx, tag);
            std::reverse(backwards.begin(), backwards.end());
            EXPECT_EQ(backwards, entries);
            // A seek returns the first entry with its key, so only the first entry of each run of
            // equal keys can be checked this way.
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i > 0 && entries[i - 1].key == entries[i].key)
                    continue;
                EXPECT_EQ(cdx->seek(tag, entries[i].key), entries[i]) << "seek of entry " << i + 1;
            }
            for (const Probe& p : want.probes) {
                const std::string key = keyOf(want, p.value, false);
                auto e = cdx->seek(tag, key);
                // Skips entries whose record is deleted; deleted is indexed by recno - 1, and at()
                // throws on a record number outside the table.
                while (p.hideDeleted && e && facts.deleted.at(e->recno - 1))
                    e = cdx->next(tag, *e);
                // Found means the entry the seek landed on begins with the probe's unpadded key
                // bytes.
                const bool found = e && e->key.compare(0, key.size(), key) == 0;
                SCOPED_TRACE("probe \"" + p.value + "\"");
                EXPECT_EQ(found, p.found);
                // A hard seek that misses counts as end of file; a soft one stays on the following
                // entry, whose record is then checked.
                const bool eof = !e || (p.hard && !found);
                EXPECT_EQ(eof, p.eof);
                if (!eof) {
                    EXPECT_EQ(e->recno, p.recno);
                }
            }
        }
    }
}

TEST_F(CdxFixture, StructureCheckPassesOnTheFixture)
{
    for (const char* table : kTables) {
        DbfFacts facts = readDbfFacts(folder.file(std::string(table) + ".DBF"));
        std::map<std::string, KeyType> types;
        for (const auto& t : expected.at(table))
            types[t.name] = t.type == 'D' ? KeyType::Date : KeyType::Character;
        const auto report = checkCdx(folder.file(std::string(table) + ".CDX"), types);
        // problems.front() is only read when the report failed, so it is never taken from an empty
        // list.
        EXPECT_TRUE(report.ok()) << table << ": " << (report.ok() ? "" : report.problems.front());
        for (const auto& t : expected.at(table))
            EXPECT_EQ(report.keyCounts.at(t.name), t.keys) << table << " " << t.name;
    }
}

TEST_F(CdxFixture, OurUpdatesKeepTheFileSoundAndWalkable)
{
    DbfFacts facts;
    std::mt19937 random(7);
    std::map<std::string, KeyType> types;
    // One reference multiset per tag, in tag order, tracking what a walk must yield.
    std::vector<std::multiset<std::pair<std::string, std::uint32_t>>> reference;
    {
        // The inner block ends this handle's life before checkCdx reads the file and the table is
        // reopened.
        auto cdx = openTable("LIVCAIXA", facts);
        const auto infos = cdx->tags();
        for (std::size_t t = 0; t < infos.size(); ++t) {
            types[infos[t].name] = infos[t].keyType;
            auto entries = walkTag(*cdx, static_cast<int>(t));
            auto& ref = reference.emplace_back();
            for (const auto& e : entries)
                ref.emplace(e.key, e.recno);
            // Remove a third of the entries, add 400 new ones with keys already there.
            std::shuffle(entries.begin(), entries.end(), random);
            // A third of the entries, in shuffled order, are removed; each must be reported as
            // found, and erase(find(...)) removes only one copy of a duplicate.
            for (std::size_t i = 0; i < entries.size() / 3; ++i) {
                ASSERT_TRUE(cdx->removeKey(static_cast<int>(t), entries[i]));
                ref.erase(ref.find({entries[i].key, entries[i].recno}));
            }
            // Records 1001 to 1400 reuse keys that are already present, so duplicates are common.
            for (std::uint32_t r = 1001; r <= 1400; ++r) {
                const std::string& key = entries[r % entries.size()].key;
                cdx->insertKey(static_cast<int>(t), {key, r});
                ref.emplace(key, r);
            }
            std::multiset<std::pair<std::string, std::uint32_t>> walked;
            for (const auto& e : walkTag(*cdx, static_cast<int>(t)))
                walked.emplace(e.key, e.recno);
            // Compared as multisets, so equal keys may come back in any record order.
            EXPECT_EQ(walked, ref);
        }
    }
    const auto report = checkCdx(folder.file("LIVCAIXA.CDX"), types);
    ASSERT_TRUE(report.ok()) << report.problems.front();
    // A fresh handle must read back the same contents for every tag.
    auto reopened = openTable("LIVCAIXA", facts);
    for (std::size_t t = 0; t < reference.size(); ++t) {
        std::multiset<std::pair<std::string, std::uint32_t>> again;
        for (const auto& e : walkTag(*reopened, static_cast<int>(t)))
            again.emplace(e.key, e.recno);
        EXPECT_EQ(again, reference[t]);
    }
}

} // namespace
