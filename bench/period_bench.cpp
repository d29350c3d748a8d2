// The period close of a cash book of 100,000 entries, all of them up to the
// closing date: each entry journaled, copied into the backup, committed and
// deleted from the book, then the carried-balance entry (the rebuild that
// follows is the pack's, measured in table_bench).
#include "data/period_close.h"
#include "data/period_tables.h"
#include "data/progress.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using vz::table::Value;

constexpr int kEntries = 100'000;

void makeIndexed(const fs::path& dbf, const vz::data::TableDef& def, int rows)
{
    vz::table::create(dbf, def.fields);
    vz::table::WorkArea* area = vz::table::use(dbf, "FILL", vz::table::OpenMode::Exclusive);
    const auto first = vz::table::Date::fromYmd(2015, 1, 1).value();
    for (int i = 0; i < rows; ++i) {
        area->append();
        area->put("DATAMOV", Value(first.addDays(i / 100)));
        area->put("TIPOMOV", Value(i % 3 == 0 ? "S" : "E"));
        area->put("VALORMO", Value(vz::table::Decimal::fromCents(1 + i % 100'000)));
        area->put("CODIHIS", Value("002"));
        area->put("HISTOR1", Value("LANCAMENTO " + std::to_string(i)));
    }
    for (const auto& tag : def.tags)
        area->ordCreate({}, tag.name, tag.key);
    vz::table::closeAll();
}

// The progress box's side of the meter, without a screen: what the close
// spends counting the entries and telling the meter.
struct CountingProgress : vz::data::Progress {
    int calls = 0;
    void setText(const QString&) override { ++calls; }
    void setTitle(const QString&) override { ++calls; }
    void setTotal(int) override { ++calls; }
    void setPosition(int) override { ++calls; }
    void tell(const vz::data::Notice&) override { ++calls; }
};

// The close as it runs from its dialog, with its meter.
void BM_CloseWholeBook(benchmark::State& state)
{
    CountingProgress progress;
    std::string pattern = (fs::temp_directory_path() / "period_bench_XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    setenv("VAZEZAR_DRIVE", root.c_str(), 1);
    const vz::data::Folders folders{"DUDUD", "EMP01"};
    vz::table::setDeletedHidden(true);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root / "DUDUD");
        fs::create_directories(root / "DUDUD" / "EMP01");
        makeIndexed(root / "DUDUD" / "EMP01" / "LIVCAIXA.DBF", vz::data::LIVCAIXA(), kEntries);
        makeIndexed(root / "DUDUD" / "HISTORIC.DBF", vz::data::HISTORIC(), 0);
        state.ResumeTiming();
        vz::data::openPeriodTables(folders);
        benchmark::DoNotOptimize(
            vz::data::closePeriod(folders, vz::table::Date::fromYmd(2099, 1, 1).value(), progress));
        vz::table::closeAll();
    }
    fs::remove_all(root);
    state.counters["meter_calls"] = progress.calls / static_cast<double>(state.iterations());
}

BENCHMARK(BM_CloseWholeBook)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(2);

} // namespace

BENCHMARK_MAIN();
