// Tags of every key type built, updated at random and re-read: a full walk
// always equals a sorted reference and the structural check passes.
#include "cdx_support_helper.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_page.h"
#include "platform/table/table_error.h"
#include "support/case_name.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace vz::table;
using namespace vz::table::test;

namespace {

struct KeyCase {
    const char* name;
    KeyType type;
    int length;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

using Reference = std::multiset<std::pair<std::string, std::uint32_t>>;

class RandomKeys {
public:
    RandomKeys(KeyCase c, unsigned seed) : case_(c), random_(seed) {}

    // Few distinct values, so that duplicates are common.
    std::string next()
    {
        switch (case_.type) {
        case KeyType::Date: {
            if (pick(10) == 0)
                return encodeDateKey(Date());
            return encodeDateKey(Date::fromJulian(2451545 + static_cast<std::int64_t>(pick(2200))));
        }
        case KeyType::Numeric: {
            static const double specials[] = {0.0, -0.0, 1e13, -1e13, 0.01, -0.01};
            if (pick(8) == 0)
                return encodeNumberKey(specials[pick(6)]);
            return encodeNumberKey((static_cast<double>(pick(200000)) - 100000.0) / 100.0);
        }
        case KeyType::Character: break;
        }
        std::string text(pick(static_cast<unsigned>(case_.length) + 1), ' ');
        for (char& ch : text)
            ch = static_cast<char>(pick(5) == 0 ? 0x80 + pick(0x60) : 'A' + pick(4));
        return encodeKey(Value(text), KeyType::Character, case_.length);
    }
    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

private:
    KeyCase case_;
    std::mt19937 random_;
};

std::vector<KeyEntry> sorted(const Reference& ref)
{
    std::vector<KeyEntry> entries;
    for (const auto& [key, recno] : ref)
        entries.push_back({key, recno});
    return entries;
}

// Puts the entry where the index order has it in a leaf.
void insertInOrder(CdxNode& node, const std::string& key, std::uint32_t recno)
{
    std::size_t at = 0;
    while (at < node.count() && compareEntry(node.key(at), node.recnos[at], key, recno) < 0)
        ++at;
    node.insert(at, key, recno);
}

class CdxRoundTrip : public ::testing::TestWithParam<KeyCase> {
protected:
    void expectMatches(CdxFile& cdx, const Reference& ref, const std::string& when)
    {
        SCOPED_TRACE(when);
        const auto want = sorted(ref);
        ASSERT_EQ(walkTag(cdx, 0), want);
        auto backwards = walkTagBackwards(cdx, 0);
        std::reverse(backwards.begin(), backwards.end());
        ASSERT_EQ(backwards, want);
        const auto report = checkCdx(cdx.path(), {{"T", GetParam().type}, {"SECOND", KeyType::Character}});
        ASSERT_TRUE(report.ok()) << report.problems.front();
        EXPECT_EQ(report.keyCounts.at("T"), ref.size());
    }

    vz::test::TempFolder folder;
};

TEST_P(CdxRoundTrip, BuildInsertRemoveKeepTheTreeSorted)
{
    const KeyCase c = GetParam();
    RandomKeys keys(c, 11);
    Reference ref;
    std::vector<KeyEntry> built;
    std::uint32_t recno = 0;
    for (int i = 0; i < 3000; ++i) {
        built.push_back({keys.next(), ++recno});
        ref.emplace(built.back().key, built.back().recno);
    }
    auto cdx = CdxFile::create(folder.file("T.CDX"), OpenMode::Shared);
    cdx->buildTag({"T", "expr", "", c.type, c.length, false}, built);
    cdx->buildTag({"SECOND", "other", "", KeyType::Character, 4, false}, {{"ABCD", 1}});
    expectMatches(*cdx, ref, "after the build");

    for (int batch = 0; batch < 6; ++batch) {
        // Inserts and removals interleaved, some removals of absent entries.
        for (int i = 0; i < 700; ++i) {
            if (keys.pick(3) == 0 && !ref.empty()) {
                auto it = std::next(ref.begin(), static_cast<long>(keys.pick(static_cast<unsigned>(ref.size()))));
                ASSERT_TRUE(cdx->removeKey(0, {it->first, it->second}));
                ref.erase(it);
            } else {
                const KeyEntry e{keys.next(), ++recno};
                cdx->insertKey(0, e);
                ref.emplace(e.key, e.recno);
            }
        }
        EXPECT_FALSE(cdx->removeKey(0, {keys.next(), recno + 1}));
        expectMatches(*cdx, ref, "batch " + std::to_string(batch));
    }
    // Emptying the tree frees its pages and leaves an empty root.
    const bool emptyAll = c.length == 9;
    if (emptyAll) {
        for (const auto& [key, r] : ref)
            ASSERT_TRUE(cdx->removeKey(0, {key, r}));
        ref.clear();
        expectMatches(*cdx, ref, "emptied");
        EXPECT_FALSE(cdx->first(0));
        cdx->insertKey(0, {keys.next(), 1});
        EXPECT_TRUE(cdx->first(0));
        ref.emplace(cdx->first(0)->key, 1);
    }

    // Another handle sees the same file; the second tag kept its order.
    cdx.reset();
    auto reopened = CdxFile::open(folder.file("T.CDX"), OpenMode::Exclusive);
    ASSERT_EQ(reopened->tags().size(), 2u);
    EXPECT_EQ(reopened->tags()[0].name, "T");
    EXPECT_EQ(reopened->tags()[0].keyExpression, "expr");
    EXPECT_EQ(reopened->tags()[1].name, "SECOND");
    reopened->setKeyType(0, c.type);
    expectMatches(*reopened, ref, "reopened");
    EXPECT_EQ(reopened->seek(1, "AB"), (KeyEntry{"ABCD", 1}));
}

// The size a leaf keeps through inserts and erases (so that the check after
// each change need not measure every key) is the size measured anew: a page
// is split exactly when its encoding would not fit.
TEST_P(CdxRoundTrip, ALeafKeepsItsSizeThroughInsertsAndErases)
{
    const KeyCase c = GetParam();
    RandomKeys keys(c, 23);
    CdxNode node;
    node.keyLength = c.length;
    node.filler = keyFiller(c.type);
    const auto expectMeasured = [&](int step) {
        const bool fits = cdxNodeFits(node); // sizes the node the first time
        CdxNode fresh = node;
        fresh.sized = false;
        ASSERT_EQ(cdxNodeFits(fresh), fits) << "step " << step;
        ASSERT_EQ(node.keyBytes, fresh.keyBytes) << "step " << step;
        ASSERT_EQ(node.maxRecno, fresh.maxRecno) << "step " << step;
    };
    expectMeasured(-1);
    for (int step = 0; step < 3000; ++step) {
        if (node.count() > 0 && (keys.pick(3) == 0 || !cdxNodeFits(node))) {
            node.erase(keys.pick(static_cast<unsigned>(node.count())));
        } else {
            // Record numbers now and then wide enough to widen every entry.
            insertInOrder(node, keys.next(), keys.pick(10) == 0 ? 0x1000000u + keys.pick(1000) : 1 + keys.pick(5000));
        }
        expectMeasured(step);
    }
}

// A leaf written again is encoded only between the entries unchanged since
// its last encoding: the page must be byte for byte the page encoded whole,
// through inserts, erases, splits and record numbers that widen the entries.
TEST_P(CdxRoundTrip, ALeafWrittenAgainIsThePageEncodedWhole)
{
    const KeyCase c = GetParam();
    RandomKeys keys(c, 31);
    CdxNode node;
    node.keyLength = c.length;
    node.filler = keyFiller(c.type);
    char page[kCdxPageSize];
    char whole[kCdxPageSize];
    for (int step = 0; step < 3000; ++step) {
        // A few changes between two writes, as a bracket makes.
        for (unsigned change = keys.pick(3); change-- > 0;) {
            if (node.count() > 0 && keys.pick(3) == 0) {
                node.erase(keys.pick(static_cast<unsigned>(node.count())));
            } else {
                insertInOrder(node, keys.next(), keys.pick(40) == 0 ? 0x1000000u + keys.pick(1000) : 1 + keys.pick(5000));
            }
        }
        if (!cdxNodeFits(node)) {
            CdxNode right;
            right.keyLength = node.keyLength;
            right.filler = node.filler;
            node.moveTail(node.count() / 2, right);
        }
        CdxNode fresh = node;
        fresh.image.clear();
        encodeCdxPage(fresh, whole);
        encodeCdxPage(node, page);
        ASSERT_EQ(std::string(page, kCdxPageSize), std::string(whole, kCdxPageSize)) << "step " << step;
    }
}

// A leaf stores each key without its trailing filler and without the bytes it
// shares with the key before: measured a word at a time, the counts must be
// the bytewise ones wherever the first difference falls within a word.
TEST(CdxPage, KeysDifferingAtEveryPlaceAreStoredWithTheBytewiseCounts)
{
    for (const int length : {1, 7, 8, 9, 16, 17, 24, 31}) {
        SCOPED_TRACE("key length " + std::to_string(length));
        CdxNode node;
        node.keyLength = length;
        node.filler = ' ';
        std::size_t stored = 0;
        std::string previous;
        // Key i shares its first (i % length) bytes with the one before and
        // ends in a run of fillers of its own length.
        for (int i = 0; i < 40; ++i) {
            const auto shared = static_cast<std::size_t>(i % length);
            std::string key = previous.empty() ? std::string(static_cast<std::size_t>(length), 'A') : previous;
            for (std::size_t at = shared; at < key.size(); ++at)
                key[at] = static_cast<char>('B' + (i + static_cast<int>(at)) % 20);
            const auto fill = static_cast<std::size_t>((i * 7) % (length + 1));
            std::fill(key.end() - static_cast<std::ptrdiff_t>(fill), key.end(), ' ');
            std::size_t trail = 0;
            while (trail < key.size() && key[key.size() - 1 - trail] == ' ')
                ++trail;
            std::size_t dup = 0;
            while (!previous.empty() && dup < key.size() - trail && previous[dup] == key[dup])
                ++dup;
            stored += key.size() - trail - dup;
            node.insert(node.count(), key, static_cast<std::uint32_t>(i + 1));
            if (!cdxNodeFits(node)) {
                node.erase(node.count() - 1);
                stored -= key.size() - trail - dup;
                break;
            }
            previous = key;
        }
        char page[kCdxPageSize];
        encodeCdxPage(node, page);
        const auto entryBytes = static_cast<std::size_t>(static_cast<unsigned char>(page[23]));
        const std::size_t freeBytes = static_cast<unsigned char>(page[12]) | static_cast<unsigned char>(page[13]) << 8;
        EXPECT_EQ(freeBytes, kCdxPageSize - 24 - node.count() * entryBytes - stored);
        const CdxNode decoded = decodeCdxPage(page, 0, length, ' ');
        EXPECT_EQ(decoded.keys, node.keys);
        EXPECT_EQ(decoded.recnos, node.recnos);
    }
}

INSTANTIATE_TEST_SUITE_P(KeyTypes, CdxRoundTrip,
                         ::testing::Values(KeyCase{"char1", KeyType::Character, 1}, KeyCase{"char3", KeyType::Character, 3},
                                           KeyCase{"char9", KeyType::Character, 9},
                                           KeyCase{"char10", KeyType::Character, 10},
                                           KeyCase{"char50", KeyType::Character, 50},
                                           KeyCase{"date", KeyType::Date, 8}, KeyCase{"numeric", KeyType::Numeric, 8}),
                         vz::test::CaseName());

TEST(CdxFile, SeekFindsPrefixesAndNavigationAnswersAroundMissingEntries)
{
    vz::test::TempFolder folder;
    auto cdx = CdxFile::create(folder.file("S.CDX"), OpenMode::Exclusive);
    // Out of record order and repeated: sorted and made unique by the build.
    std::vector<KeyEntry> keys{{"ABC", 3}, {"B  ", 4}, {"ABD", 2}, {"ABC", 1}, {"ABD", 2}};
    cdx->buildTag({"S", "code", "", KeyType::Character, 3, false}, keys);
    EXPECT_EQ(walkTag(*cdx, 0), (std::vector<KeyEntry>{{"ABC", 1}, {"ABC", 3}, {"ABD", 2}, {"B  ", 4}}));
    EXPECT_EQ(cdx->seek(0, "AB"), (KeyEntry{"ABC", 1}));
    EXPECT_EQ(cdx->seek(0, "ABD"), (KeyEntry{"ABD", 2}));
    EXPECT_EQ(cdx->seek(0, "AC"), (KeyEntry{"B  ", 4}));
    EXPECT_EQ(cdx->seek(0, ""), (KeyEntry{"ABC", 1}));
    EXPECT_FALSE(cdx->seek(0, "C"));
    EXPECT_EQ(cdx->next(0, {"ABC", 2}), (KeyEntry{"ABC", 3}));
    EXPECT_EQ(cdx->prev(0, {"ABC", 2}), (KeyEntry{"ABC", 1}));
    EXPECT_FALSE(cdx->prev(0, {"ABC", 1}));
    EXPECT_FALSE(cdx->next(0, {"B  ", 4}));
    EXPECT_EQ(cdx->findTag("s"), 0);
    EXPECT_FALSE(cdx->findTag("T"));
    EXPECT_THROW(cdx->insertKey(0, {"TOO LONG", 5}), TableError);
    EXPECT_THROW(cdx->first(3), TableError);
    EXPECT_THROW(cdx->buildTag({"NAME_TOO_LONG", "x", "", KeyType::Character, 3, false}, {}), TableError);
}

TEST(CdxFile, ReplacingATagKeepsItsPlaceAndFreesTheOldPages)
{
    vz::test::TempFolder folder;
    auto cdx = CdxFile::create(folder.file("R.CDX"), OpenMode::Shared);
    std::vector<KeyEntry> many;
    for (std::uint32_t r = 1; r <= 5000; ++r)
        many.push_back({encodeNumberKey(r), r});
    cdx->buildTag({"FIRST", "a", "", KeyType::Numeric, 8, false}, many);
    cdx->buildTag({"SECOND", "b", "b > 1", KeyType::Character, 2, true}, {{"XY", 1}});
    const auto sizeBefore = std::filesystem::file_size(folder.file("R.CDX"));
    cdx->buildTag({"FIRST", "a2", "", KeyType::Numeric, 8, false}, {{encodeNumberKey(7), 7}});
    ASSERT_EQ(cdx->tags().size(), 2u);
    EXPECT_EQ(cdx->tags()[0].keyExpression, "a2");
    EXPECT_EQ(cdx->tags()[1].forExpression, "b > 1");
    EXPECT_TRUE(cdx->tags()[1].descending);
    EXPECT_EQ(walkTag(*cdx, 0), (std::vector<KeyEntry>{{encodeNumberKey(7), 7}}));
    const auto report = checkCdx(folder.file("R.CDX"), {{"FIRST", KeyType::Numeric}});
    ASSERT_TRUE(report.ok()) << report.problems.front();
    // The freed pages are reused before the file grows (the new tree took one page).
    for (std::uint32_t r = 1; r <= 500; ++r)
        cdx->insertKey(0, {encodeNumberKey(r + 10), r + 10});
    EXPECT_EQ(std::filesystem::file_size(folder.file("R.CDX")), sizeBefore + 512);
    EXPECT_TRUE(checkCdx(folder.file("R.CDX"), {{"FIRST", KeyType::Numeric}}).ok());
}

} // namespace
