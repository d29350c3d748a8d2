// The official book's report text file over a cash book of 100,000 entries,
// whole period, against a bare shared scan of the same table in order 2 (the
// order the book reads). The tables lie in a temporary folder, or in the
// folder named by REPORT_BENCH_FOLDER, which is kept (report_dump runs on it).
#include "book_tables.h"
#include "platform/table/engine.h"
#include "reports/book_frame.h"
#include "reports/check_copy.h"
#include "reports/official_book.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = vz::bench::kBookEntries;

// The data folder with the registers and EMP01 with the cash book (book_tables.h).
class Books {
public:
    Books()
    {
        const char* kept = std::getenv("REPORT_BENCH_FOLDER");
        if (kept) {
            root_ = kept;
            keep_ = true;
            fs::remove_all(root_); // made anew on every run
        } else {
            std::string pattern = (fs::temp_directory_path() / "report_bench_XXXXXX").string();
            root_ = mkdtemp(pattern.data());
        }
        vz::bench::makeBookTables(root_);
        vz::bench::enterBookCompany(root_);
    }
    ~Books()
    {
        vz::table::closeAll();
        if (!keep_)
            fs::remove_all(root_);
    }

    vz::reports::ReportFolders folders() const { return {root_, root_ / "EMP01"}; }

private:
    fs::path root_;
    bool keep_ = false;
};

Books& books()
{
    static Books made;
    return made;
}

const vz::text::Date kFrom = vz::text::Date::fromYmd(2014, 1, 1).value();
const vz::text::Date kTo = vz::text::Date::fromYmd(2016, 12, 31).value();

void BM_SharedScanOrder2(benchmark::State& state)
{
    vz::reports::openReportTables(books().folders());
    vz::table::WorkArea& cai = *vz::table::select("cai");
    for (auto _ : state) {
        cai.ordSetFocus(2);
        int count = 0;
        for (cai.goTop(); !cai.eof(); cai.skip()) {
            benchmark::DoNotOptimize(cai.get("DATAMOV"));
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SharedScanOrder2)->Unit(benchmark::kMillisecond);

// The frame's reading alone: every entry of the period with its fields and history name.
void BM_EntriesOfPeriod(benchmark::State& state)
{
    vz::reports::openReportTables(books().folders());
    for (auto _ : state) {
        int count = 0;
        vz::reports::forEachEntryOfPeriod(2, kFrom, kTo, [&](const vz::reports::BookEntry&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_EntriesOfPeriod)->Unit(benchmark::kMillisecond);

// Times a report's text path over the whole period; the file goes after each run.
template <class Start, class Write>
void timeReport(benchmark::State& state, Start start, Write write)
{
    vz::reports::openReportTables(books().folders());
    for (auto _ : state) {
        vz::reports::BookState book = start();
        const std::optional<QString> file = write(book);
        if (!file)
            state.SkipWithError("the report text file could not be written");
        state.PauseTiming();
        fs::remove(file->toStdString());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_OfficialBookText(benchmark::State& state)
{
    timeReport(state, [] { return vz::reports::startOfficialBook(kFrom, kTo, 12); }, vz::reports::writeOfficialBook);
}
BENCHMARK(BM_OfficialBookText)->Unit(benchmark::kMillisecond);

void BM_CheckCopyText(benchmark::State& state)
{
    timeReport(state, [] { return vz::reports::startCheckCopy(kFrom, kTo); }, vz::reports::writeCheckCopy);
}
BENCHMARK(BM_CheckCopyText)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
