// Deterministic mutation fuzzing of the DBF and FPT readers: damaged files
// must give TableError (or open and read), never crash, hang or throw
// anything else.
#include "dbf_test_helper.h"

#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace vz::table {
namespace {



std::string mutate(std::string bytes, std::mt19937& rng, std::size_t hotZone)
{
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    switch (pick(5)) {
    case 0: // a few bytes changed, mostly in the header
        for (std::size_t i = 0, n = 1 + pick(4); i < n && !bytes.empty(); ++i)
            bytes[pick(std::min(bytes.size(), hotZone))] = static_cast<char>(pick(256));
        break;
    case 1: // anywhere
        for (std::size_t i = 0, n = 1 + pick(8); i < n && !bytes.empty(); ++i)
            bytes[pick(bytes.size())] = static_cast<char>(pick(256));
        break;
    case 2: // cut short
        bytes.resize(pick(bytes.size() + 1));
        break;
    case 3: // garbage appended
        for (std::size_t i = 0, n = pick(300); i < n; ++i)
            bytes.push_back(static_cast<char>(pick(256)));
        break;
    default: // extreme values in a header word
        if (bytes.size() >= 32) {
            const std::size_t at = pick(std::min(bytes.size(), hotZone) - 1);
            bytes[at] = pick(2) ? '\xFF' : '\0';
            bytes[at + 1] = pick(2) ? '\xFF' : '\0';
        }
    }
    return bytes;
}

// Opens the table and reads every field of every record through a work area.
void readAll(const std::filesystem::path& table)
{
    try {
        WorkArea* a = use(table, "FUZZ", OpenMode::Exclusive);
        if (!a)
            return;
        for (a->goTop(); !a->eof(); a->skip())
            for (int f = 1; f <= static_cast<int>(a->structure().size()); ++f)
                (void)a->get(f);
        a->goBottom();
        a->skip(-1);
    } catch (const TableError&) {
    }
    closeAll();
}

TEST(DbfFuzz, MutatedTablesOnlyGiveTableErrors)
{
    test::TempFolder folder;
    const auto source = test::fixturesDir() / "cdx-peer-1k" / "CONTAS.DBF";
    const std::string original = test::fileBytes(source);
    const auto table = folder.file("CONTAS.DBF"); // no index file beside it
    std::mt19937 rng(20240229);
    for (int round = 0; round < 3000; ++round) {
        test::writeBytes(table, mutate(original, rng, 120));
        EXPECT_NO_FATAL_FAILURE(readAll(table));
    }
}

TEST(DbfFuzz, MutatedMemoFilesOnlyGiveTableErrors)
{
    test::TempFolder folder;
    const auto table = folder.file("PREV.DBF");
    create(table, {{"PAGINA", 'N', 4, 0}, {"TEXTO", 'M', 10, 0}});
    {
        WorkArea* a = use(table, {}, OpenMode::Exclusive);
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(a->append());
            a->put("PAGINA", Value(Decimal(i)));
            a->put("TEXTO", Value(std::string(static_cast<std::size_t>(40 + i * 70), char('a' + i))));
        }
        closeAll();
    }
    const std::string dbf = test::fileBytes(table);
    const std::string fpt = test::fileBytes(folder.file("PREV.FPT"));
    std::mt19937 rng(1105);
    for (int round = 0; round < 3000; ++round) {
        const bool memoOnly = round % 3 != 0;
        test::writeBytes(table, memoOnly ? dbf : mutate(dbf, rng, 100));
        test::writeBytes(folder.file("PREV.FPT"), mutate(fpt, rng, 600));
        EXPECT_NO_FATAL_FAILURE(readAll(table));
    }
}

} // namespace
} // namespace vz::table
