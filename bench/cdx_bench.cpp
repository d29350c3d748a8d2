// Compound index speed: building a tag of 1,000,000 keys, 100,000 random
// seeks (shared and exclusive) and a full walk.
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_keys.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace vz::table;

namespace {

constexpr std::uint32_t kRows = 1'000'000;

// Keys in the spirit of a cash book's date+type tag: few distinct days, many duplicates.
std::vector<KeyEntry> makeKeys()
{
    std::mt19937 random(42);
    std::vector<KeyEntry> keys;
    keys.reserve(kRows);
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        std::string key = std::to_string(20190101 + random() % 60000);
        key += (random() % 2) ? 'E' : 'S';
        keys.push_back({key, r});
    }
    return keys;
}

std::filesystem::path benchFile()
{
    return std::filesystem::temp_directory_path() / ("cdx_bench_" + std::to_string(getpid()) + ".CDX");
}

const TagInfo kTag{"LIVCAI2", "dtos(datamov)+tipomov", "", KeyType::Character, 9, false};

void buildTag(benchmark::State& state)
{
    const auto keys = makeKeys();
    for (auto _ : state) {
        state.PauseTiming(); // the caller hands over keys it evaluated
        auto copy = keys;
        state.ResumeTiming();
        auto cdx = CdxFile::create(benchFile(), OpenMode::Exclusive);
        cdx->buildTag(kTag, std::move(copy));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}

// Shared: every seek takes the index lock and re-reads the header.
void seek(benchmark::State& state, OpenMode mode)
{
    CdxFile::create(benchFile(), OpenMode::Exclusive)->buildTag(kTag, makeKeys());
    auto cdx = CdxFile::open(benchFile(), mode);
    std::mt19937 random(7);
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            const std::string key = std::to_string(20190101 + random() % 60000);
            benchmark::DoNotOptimize(cdx->seek(0, key));
        }
    }
}

void walk(benchmark::State& state)
{
    CdxFile::create(benchFile(), OpenMode::Exclusive)->buildTag(kTag, makeKeys());
    auto cdx = CdxFile::open(benchFile(), OpenMode::Shared);
    for (auto _ : state) {
        std::size_t n = 0;
        cdx->beginRead();
        for (auto e = cdx->first(0); e; e = cdx->next(0, *e))
            ++n;
        cdx->endRead();
        if (n != kRows)
            state.SkipWithError("walk lost keys");
    }
    std::filesystem::remove(benchFile());
}

} // namespace

BENCHMARK(buildTag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(seek, shared, OpenMode::Shared)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(seek, exclusive, OpenMode::Exclusive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(walk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
