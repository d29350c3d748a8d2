// Bulk tag builds: keys read straight from record bytes equal the evaluated
// keys, the bulk sort equals a plain sort, and several tags built at once
// equal the same tags built one by one, with order numbers and other tags kept.
#include "dbf_test_helper.h"

#include "platform/table/cdx_check.h"
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_page.h"
#include "platform/table/cdx_sort.h"
#include "platform/table/dbf_field_codec.h"
#include "platform/table/engine.h"
#include "platform/table/key_maker.h"
#include "platform/table/workarea_record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace vz::table {
namespace {

// Raw record bytes with a date field holding what a damaged or foreign file may hold.
TEST(KeyMaker, RecordBytesGiveTheEvaluatedKey)
{
    test::TempFolder folder;
    const auto path = folder.file("KEYS.DBF");
    // The fields are created in this order, so fieldOffset(0) to fieldOffset(3) below address
    // DATAMOV, TIPOMOV, VALORMO and CODICON.
    create(path, {{"DATAMOV", 'D', 8, 0}, {"TIPOMOV", 'C', 1, 0}, {"VALORMO", 'N', 10, 2}, {"CODICON", 'C', 3, 0}});
    const auto dbf = DbfFile::open(path, OpenMode::Exclusive);
    const std::vector<std::string> dates = {"20200131", "        ", "2020 131", "20201341", "00000000", "19991231", "2020013 "};
    // Each expression appears in differing case and spacing, and each spelling is checked on its
    // own against its own evaluation.
    const std::vector<std::string> texts = {"datamov", "DataMov", "dtos(datamov)+tipomov", "DTOS( DATAMOV ) + TIPOMOV",
                                            "codicon", "tipomov+codicon", "valormo", "dtos(datamov)"};
    for (const auto& text : texts) {
        KeyMaker maker(*dbf, text);
        // Evaluating on a blank record gives only the result's type and, for character keys, its
        // width. For example, dtos(datamov)+tipomov gives 8 + 1 = 9 bytes.
        const Value sample = maker.expression().evaluate(RecordView(*dbf, dbf->blankRecord()));
        const KeyType type = keyTypeOf(sample);
        // Keys that are not character keys take the fixed kNumericKeyLength, whatever the sample's
        // bytes.
        const int length = type == KeyType::Character ? static_cast<int>(sample.bytes().size()) : kNumericKeyLength;
        // setFormat must come before make, so that the maker encodes with the same type and length
        // as the expected key below.
        maker.setFormat(type, length);
        for (const auto& date : dates) {
            std::string record = dbf->blankRecord();
            // The date bytes are copied in directly rather than put through a Value, so make meets
            // exactly what the file would hold, blanks and invalid digits included.
            std::memcpy(record.data() + dbf->fieldOffset(0), date.data(), 8);
            record[dbf->fieldOffset(1)] = 'S';
            // The numeric field is 10 wide but only 9 bytes are written, so its last byte stays as
            // the blank record holds it.
            std::memcpy(record.data() + dbf->fieldOffset(2), "   -12.50", 9);
            // The code field gets a byte above 0x7F, so character keys are checked on bytes
            // outside plain ASCII as well.
            std::memcpy(record.data() + dbf->fieldOffset(3), "0\xB5 ", 3);
            // The expected key takes the slow path: evaluate the whole expression on the record,
            // then encode it with the same type and length. make must reach the same bytes from
            // the record alone.
            const std::string expected = encodeKey(maker.expression().evaluate(RecordView(*dbf, record)), type, length);
            EXPECT_EQ(maker.make(record), expected) << text << " on \"" << date << "\"";
        }
    }
}

// Keys of few and of many distinct values, short and long, in record order
// or not: the bulk sort gives what sorting the entries one by one gives.
TEST(SortKeys, EqualsAPlainSortWithoutRepeats)
{
    // Each case varies one dimension of the key stream: key width, how many distinct values are
    // drawn, whether entries arrive out of record order, and whether some are fed twice.
    struct Case {
        int keyLength;
        int distinct;
        bool shuffled;
        bool repeats;    // some entries given twice
        int varyFrom = 0; // bytes before it are the same in every key
    };
    // The cases include one distinct value, where every key is equal and only record numbers order
    // them, and a million possible values over 60000 records, where most keys are unique. In the
    // varyFrom 8 cases every key shares an 8-byte prefix.
    for (const Case c : {Case{8, 30, false, true}, Case{9, 5000, false, true}, Case{3, 1, false, true},
                         Case{8, 1000000, false, true}, Case{12, 100000, false, true}, Case{20, 50, false, true},
                         Case{8, 40, true, true}, Case{8, 30, false, false}, Case{9, 5000, false, false},
                         Case{3, 1, false, false}, Case{16, 40, false, false}, Case{12, 100000, false, false},
                         Case{8, 40, true, false}, Case{12, 50, false, false, 8}, Case{16, 40, false, false, 8},
                         Case{12, 100000, false, true, 8}}) {
        // The seed comes from the case, so each case is repeatable. For example, Case{8, 30} seeds
        // 8 * 7 + 30 = 86.
        std::mt19937 rng(static_cast<unsigned>(c.keyLength * 7 + c.distinct));
        KeyBlock block;
        block.keyLength = c.keyLength;
        std::vector<KeyEntry> entries;
        for (std::uint32_t recno = 1; recno <= 60000; ++recno) {
            std::string key(static_cast<std::size_t>(c.keyLength), ' ');
            const auto value = std::uniform_int_distribution<int>(0, c.distinct - 1)(rng);
            for (auto i = static_cast<std::size_t>(c.varyFrom); i < key.size(); ++i)
                key[i] = static_cast<char>((value >> (3 * (i % 8))) * 37 + static_cast<int>(i));
            entries.push_back({key, recno});
            // Every seventh record is fed twice with the same key and record number. The bulk sort
            // must keep only one copy, which is why the reference list is deduplicated below.
            if (c.repeats && recno % 7 == 0)
                entries.push_back({key, recno}); // repeated entry, dropped
        }
        if (c.shuffled)
            std::shuffle(entries.begin(), entries.end(), rng);
        for (const auto& e : entries) {
            block.add(e.key, e.recno);
        }
        sortKeys(block);
        // The reference result sorts the entries one by one with the same compareEntry the tag
        // order uses, on key and record number.
        std::sort(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
            return compareEntry(a.key, a.recno, b.key, b.recno) < 0;
        });
        // After sorting, repeated entries sit next to each other, so std::unique drops exactly the
        // copies added above.
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        ASSERT_EQ(block.size(), entries.size()) << c.keyLength << "/" << c.distinct;
        // The block keeps keys and record numbers in parallel, read through key(i) and recnos[i],
        // so both must match position by position.
        for (std::size_t i = 0; i < entries.size(); ++i)
            ASSERT_TRUE(block.key(i) == entries[i].key && block.recnos[i] == entries[i].recno)
                << c.keyLength << "/" << c.distinct << " at " << i;
    }
}

// Tags built together are sorted and written one a thread: each must hold
// the same keys in the same order as the tag built alone, in a sound file.
TEST(ParallelTagBuild, EqualsTagsBuiltOneByOne)
{
    test::TempFolder folder;
    struct Case {
        const char* name;
        int keyLength;
        int distinct;
    };
    // MANY draws from 200000 values over 40000 records, so most of its keys are unique. ONE makes
    // every key equal, and LONG and WIDE test long keys.
    const Case cases[] = {{"FEW", 8, 40}, {"MANY", 9, 200000}, {"LONG", 24, 5000}, {"ONE", 3, 1}, {"WIDE", 12, 100000}};
    // A single generator serves every case, so each case's keys depend on the draws before it. The
    // fixed seed keeps the whole run repeatable.
    std::mt19937 rng(17);
    std::vector<TagBuild> builds;
    std::vector<std::vector<KeyEntry>> expected;
    for (const Case& c : cases) {
        TagBuild& b = builds.emplace_back();
        b.info = {c.name, "k", "", KeyType::Character, c.keyLength, false};
        b.keys.keyLength = c.keyLength;
        auto& want = expected.emplace_back();
        for (std::uint32_t recno = 1; recno <= 40000; ++recno) {
            std::string key(static_cast<std::size_t>(c.keyLength), ' ');
            const auto value = std::uniform_int_distribution<int>(0, c.distinct - 1)(rng);
            for (std::size_t i = 0; i < key.size(); ++i)
                key[i] = static_cast<char>('0' + (value >> (2 * (i % 10))) % 64);
            want.push_back({key, recno});
        }
        // The entries are fed shuffled, so the builder must do the sorting. want itself stays
        // unsorted and is passed as is to buildTag for the lone build.
        std::shuffle(want.begin(), want.end(), rng);
        for (const auto& e : want) {
            b.keys.add(e.key, e.recno);
        }
    }
    const auto together = folder.file("TOGETHER.CDX");
    const auto alone = folder.file("ALONE.CDX");
    // All five tags are handed over in one call. The file handle is a temporary, gone at the end
    // of this statement, before the file is reopened below.
    CdxFile::create(together, OpenMode::Exclusive)->buildTags(builds);
    {
        // The handle lives only inside this block, so the file is closed before it is opened again
        // for the walk.
        auto file = CdxFile::create(alone, OpenMode::Exclusive);
        for (std::size_t t = 0; t < builds.size(); ++t)
            file->buildTag(builds[t].info, expected[t]);
    }
    // The walk starts at first and follows next until it returns nothing, collecting the entries
    // in the tag's own order.
    const auto walk = [](CdxFile& file, int tag) {
        std::vector<KeyEntry> entries;
        for (auto e = file.first(tag); e; e = file.next(tag, *e))
            entries.push_back(*e);
        return entries;
    };
    auto a = CdxFile::open(together, OpenMode::Exclusive);
    auto b = CdxFile::open(alone, OpenMode::Exclusive);
    for (std::size_t t = 0; t < builds.size(); ++t) {
        const auto walked = walk(*a, static_cast<int>(t));
        // Record numbers are unique here, so the walk must return all 40000 entries: none dropped,
        // none merged.
        ASSERT_EQ(walked.size(), expected[t].size()) << cases[t].name;
        EXPECT_EQ(walked, walk(*b, static_cast<int>(t))) << cases[t].name;
        // compareEntry gives a strict order on key then record number, so is_sorted also rejects
        // out-of-place equal keys.
        EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end(), [](const KeyEntry& x, const KeyEntry& y) {
            return compareEntry(x.key, x.recno, y.key, y.recno) < 0;
        })) << cases[t].name;
    }
    for (const std::filesystem::path& path : {together, alone}) {
        // checkCdx checks each file's structure on disk, apart from the comparison of walks above.
        const auto report = checkCdx(path);
        EXPECT_TRUE(report.ok()) << report.problems.front();
    }
}

// The table is filled with 3000 records and then closed, so each test opens it afresh.
class BulkTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        create(table, test::cashBookFields());
        WorkArea* a = use(table, "FILL", OpenMode::Exclusive);
        std::mt19937 rng(3);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(a->append());
            // Every fiftieth record (i = 0, 50, ...) keeps its date empty, so the date tags also
            // order blank keys.
            if (i % 50)
                a->put("DATAMOV", Value(Date::fromYmd(2020, 1, 1)->addDays(static_cast<int>(rng() % 900))));
            a->put("TIPOMOV", Value(rng() % 2 ? "E" : "S"));
            // The amounts run from -5000 to 94999 cents, so the numeric tag orders negative values
            // too.
            a->put("VALORMO", Value(Decimal::fromCents(static_cast<std::int64_t>(rng() % 100000) - 5000)));
            a->put("CODICON", Value(std::to_string(100 + rng() % 40)));
            // With i running from 0 to 2999, i % 9 == 0 deletes 334 records (0, 9, ..., 2997),
            // which the pack test below relies on.
            if (i % 9 == 0)
                a->deleteRecord();
        }
        closeAll();
    }
    void TearDown() override { closeAll(); }

    // Every order's record sequence, by order number.
    std::vector<std::vector<std::uint32_t>> walks(WorkArea* a)
    {
        std::vector<std::vector<std::uint32_t>> all;
        for (int order = 1; order <= static_cast<int>(a->orders().size()); ++order) {
            a->ordSetFocus(order);
            auto& seq = all.emplace_back();
            for (a->goTop(); !a->eof(); a->skip())
                seq.push_back(a->recNo());
        }
        return all;
    }
    std::vector<std::string> names(WorkArea* a)
    {
        std::vector<std::string> out;
        for (const auto& t : a->orders())
            out.push_back(t.name);
        return out;
    }

    // The tags are given in lower case, while names() reports them in upper case.
    const std::vector<TagSpec> specs = {{"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"},
                                        {"valor", "valormo"}, {"livcai4", "codicon"}};
    test::TempFolder folder;
    std::filesystem::path table = folder.file("LIVCAIXA.DBF");
};

TEST_F(BulkTags, SeveralAtOnceEqualOneByOneAndKeepOrderNumbers)
{
    WorkArea* a = use(table, {}, OpenMode::Exclusive);
    // One ordCreate per tag builds the tags one by one and gives them order numbers 1 to 4 in spec
    // order.
    for (const auto& s : specs)
        a->ordCreate({}, s.name, s.keyExpression);
    const auto oneByOne = walks(a);
    ASSERT_EQ(oneByOne.size(), 4u);
    // A walk holding more than 2000 records rules out an empty or shortened index passing as
    // equal.
    EXPECT_GT(oneByOne[0].size(), 2000u);
    closeAll();

    // Every tag again, given in another order: the file is written anew and
    // the order numbers stay those of the first creation.
    a = use(table, {}, OpenMode::Exclusive);
    // The same four tags come back in one batch, in the order 4, 2, 1, 3.
    a->ordCreate({}, std::vector<TagSpec>{specs[3], specs[1], specs[0], specs[2]});
    // Focus goes to the last spec given, "valor", which keeps order number 3 from the first
    // creation.
    EXPECT_EQ(a->ordNumber(), 3); // the last one given
    EXPECT_EQ(names(a), (std::vector<std::string>{"LIVCAI1", "LIVCAI2", "VALOR", "LIVCAI4"}));
    EXPECT_EQ(walks(a), oneByOne);
    closeAll();
    // The expected key types of LIVCAI1 (a date) and VALOR (a number) are checked as well as the
    // structure.
    const auto report = checkCdx(folder.file("LIVCAIXA.CDX"), {{"LIVCAI1", KeyType::Date}, {"VALOR", KeyType::Numeric}});
    EXPECT_TRUE(report.ok()) << report.problems.front();

    // Reopened shared, the rebuilt tags follow new keys.
    a = use(table, {}, OpenMode::Shared);
    EXPECT_EQ(walks(a), oneByOne);
}

TEST_F(BulkTags, TagsLeftOutOfABatchStay)
{
    WorkArea* a = use(table, {}, OpenMode::Exclusive);
    for (const auto& s : specs)
        a->ordCreate({}, s.name, s.keyExpression);
    const auto before = walks(a);
    // The batch names one existing tag and one new tag. The three tags left out must stay as they
    // were.
    a->ordCreate({}, std::vector<TagSpec>{{"livcai1", "datamov"}, {"conta", "codicon+tipomov"}});
    // The new tag is appended as order 5 after the existing tags.
    EXPECT_EQ(names(a), (std::vector<std::string>{"LIVCAI1", "LIVCAI2", "VALOR", "LIVCAI4", "CONTA"}));
    const auto after = walks(a);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 4), before);
    // CONTA covers every record just as LIVCAI1 does, so the two walks are the same length.
    EXPECT_EQ(after[4].size(), before[0].size());
    closeAll();
    EXPECT_TRUE(checkCdx(folder.file("LIVCAIXA.CDX"), {{"LIVCAI1", KeyType::Date}, {"VALOR", KeyType::Numeric}}).ok());
}

TEST_F(BulkTags, PackKeepsEveryTagSound)
{
    // With deleted records shown, each walk covers every record left in the table.
    setDeletedHidden(false);
    WorkArea* a = use(table, {}, OpenMode::Exclusive);
    a->ordCreate({}, specs);
    a->pack();
    // 3000 records less the 334 deleted in SetUp.
    EXPECT_EQ(a->lastRec(), 3000u - 334u);
    const auto packed = walks(a);
    for (const auto& seq : packed)
        EXPECT_EQ(seq.size(), a->lastRec());
    // Rebuilding every tag after the pack must give the same walks, so the index the pack leaves
    // matches a fresh build.
    a->ordCreate({}, specs);
    EXPECT_EQ(walks(a), packed);
    closeAll();
    EXPECT_TRUE(checkCdx(folder.file("LIVCAIXA.CDX"), {{"LIVCAI1", KeyType::Date}, {"VALOR", KeyType::Numeric}}).ok());
}

} // namespace
} // namespace vz::table
