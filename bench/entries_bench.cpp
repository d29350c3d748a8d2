// The movement screen's totals over a cash book of 100,000 entries, whole and
// under a one-month period filter: one pass in date order through the engine.
#include "data/table_defs.h"
#include "entries/filter.h"
#include "entries/totals.h"
#include "platform/table/engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using vz::table::Value;

// At 100 entries per day, the book covers 1,000 days from 2015-01-01.
constexpr int kEntries = 100'000;

// A temporary folder with LIVCAIXA filled and indexed, open shared as cai.
class Book {
public:
    // Each benchmark declares its own Book before its loop, so building and indexing the table is
    // never timed.
    Book()
    {
        std::string pattern = (fs::temp_directory_path() / "entries_bench_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        const fs::path dbf = folder_ / "LIVCAIXA.DBF";
        const vz::data::TableDef& def = vz::data::LIVCAIXA();
        vz::table::closeAll();
        vz::table::setDeletedHidden(true);
        vz::table::create(dbf, def.fields);
        vz::table::WorkArea* area = vz::table::use(dbf, "FILL", vz::table::OpenMode::Exclusive);
        const auto first = vz::table::Date::fromYmd(2015, 1, 1).value();
        for (int i = 0; i < kEntries; ++i) {
            area->append();
            area->put("DATAMOV", Value(first.addDays(i / 100)));
            area->put("TIPOMOV", Value(i % 3 == 0 ? "S" : "E"));
            area->put("VALORMO", Value(vz::table::Decimal::fromCents(1 + i % 100'000)));
            area->put("CODIHIS", Value(i % 2 == 0 ? "001" : "002"));
            area->put("CODICON", Value("001"));
            area->put("HISTOR1", Value("LANCAMENTO " + std::to_string(i)));
        }
        // Tags are built once every row is in.
        for (const auto& tag : def.tags)
            area->ordCreate({}, tag.name, tag.key);
        // Reopens the book shared under its definition's alias, with its order list reset to the
        // compound index. totalize() takes no table argument and reads what is left open here.
        vz::table::closeAll();
        vz::table::WorkArea* cai = vz::table::use(dbf, def.alias, vz::table::OpenMode::Shared);
        cai->ordListClear();
        cai->ordListAdd(folder_ / "LIVCAIXA.CDX");
    }
    // Closes the areas before the folder and its files are removed.
    ~Book()
    {
        vz::table::closeAll();
        fs::remove_all(folder_);
    }

private:
    fs::path folder_;
};

void BM_TotalsWholeBook(benchmark::State& state)
{
    Book book;
    for (auto _ : state)
        benchmark::DoNotOptimize(vz::entries::totalize());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_TotalsWholeBook)->Unit(benchmark::kMillisecond);

void BM_TotalsOneMonth(benchmark::State& state)
{
    Book book;
    // March 2015 spans days 59 to 89 after 2015-01-01, which are entries 5,900 to 8,999: 3,100 of
    // the 100,000.
    vz::entries::PeriodFilter month{vz::table::Date::fromYmd(2015, 3, 1).value(),
                                    vz::table::Date::fromYmd(2015, 3, 31).value(), "001", "002"};
    // The filter is installed on cai once, before the timed loop.
    vz::entries::installFilter(*vz::table::select("cai"), month);
    for (auto _ : state)
        benchmark::DoNotOptimize(vz::entries::totalize());
}
BENCHMARK(BM_TotalsOneMonth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
