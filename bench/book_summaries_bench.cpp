// The summaries and the ledger by history text over a cash book of 100,000
// entries (50 history codes and 50 accounts, one period holding every entry):
// the text path's report text file of each, against a bare shared scan of the
// book in order 2 that reads the fields a report reads.
#include "data/table_defs.h"
#include "platform/print/dosprn.h"
#include "platform/table/engine.h"
#include "reports/book_frame.h"
#include "reports/ledger.h"
#include "reports/summary_pages.h"
#include "report_job/report_job.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using vz::table::Value;

constexpr int kEntries = 100'000;
constexpr int kCodes = 50;

std::string code(int n)
{
    std::string text = std::to_string(n);
    return std::string(3 - text.size(), '0') + text;
}

// A table of `rows` rows made by `fill` with every tag of its definition.
void makeIndexed(const fs::path& dbf, const vz::data::TableDef& def, int rows,
                 const std::function<void(vz::table::WorkArea&, int)>& fill)
{
    vz::table::create(dbf, def.fields);
    vz::table::WorkArea* area = vz::table::use(dbf, "FILL", vz::table::OpenMode::Exclusive);
    for (int i = 0; i < rows; ++i) {
        area->append();
        fill(*area, i);
    }
    for (const auto& tag : def.tags)
        area->ordCreate({}, tag.name, tag.key);
    vz::table::closeAll();
}

// The book and the registers in a temporary data folder, made once.
struct Book {
    fs::path root;
    vz::text::Date first = vz::text::Date::fromYmd(2015, 1, 1).value();
    vz::text::Date last = vz::text::Date::fromYmd(2099, 1, 1).value();

    Book()
    {
        std::string pattern = (fs::temp_directory_path() / "summaries_bench_XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "EMP01");
        vz::table::setDeletedHidden(true);
        makeIndexed(root / "EMP01" / "LIVCAIXA.DBF", vz::data::LIVCAIXA(), kEntries, [this](auto& a, int i) {
            a.put("DATAMOV", Value(first.addDays(i / 100)));
            a.put("TIPOMOV", Value(i % 3 == 0 ? "S" : "E"));
            a.put("VALORMO", Value(vz::text::Decimal::fromCents(1 + i % 100'000)));
            a.put("CODIHIS", Value(code(1 + i % kCodes)));
            a.put("CODICON", Value(code(1 + (i / 7) % kCodes)));
            a.put("HISTOR1", Value("LANCAMENTO " + std::to_string(i)));
            if (i % 4 == 0)
                a.put("HISTOR2", Value("SEGUNDA LINHA " + std::to_string(i)));
        });
        makeIndexed(root / "HISTORIC.DBF", vz::data::HISTORIC(), kCodes, [](auto& a, int i) {
            a.put("CODIHIS", Value(code(1 + i)));
            a.put("NOMEHIS", Value("HISTORICO " + code(1 + i)));
        });
        makeIndexed(root / "CONTAS.DBF", vz::data::CONTAS(), kCodes, [](auto& a, int i) {
            a.put("CODICON", Value(code(1 + i)));
            a.put("NOMECON", Value("CONTA " + code(1 + i)));
        });
        makeIndexed(root / "SEMPRE06.DBF", vz::data::SEMPRE06(), 1, [](auto& a, int) {
            a.put("NUMREMP", Value("01"));
            a.put("RASOEMP", Value("EMPRESA DEMONSTRACAO"));
        });
        fs::current_path(root);
    }
    ~Book() { fs::remove_all(root); }

    void open(vz::reports::SecondTable second) const
    {
        vz::table::closeAll();
        if (!vz::reports::openReportTables({root, root / "EMP01"}, second))
            std::abort();
    }
};

const Book& book()
{
    static const Book instance;
    return instance;
}

void BM_BareSharedScanOrder2(benchmark::State& state)
{
    book().open(vz::reports::SecondTable::History);
    vz::table::WorkArea& cai = *vz::table::select("cai");
    cai.ordSetFocus(2);
    for (auto _ : state) {
        vz::text::Decimal sum;
        std::size_t bytes = 0;
        for (cai.goTop(); !cai.eof(); cai.skip()) {
            benchmark::DoNotOptimize(cai.get("DATAMOV").date());
            bytes += cai.get("TIPOMOV").bytes().size() + cai.get("CODIHIS").bytes().size() +
                     cai.get("HISTOR1").bytes().size() + cai.get("HISTOR2").bytes().size();
            sum += cai.get("VALORMO").decimal();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
}

void summary(benchmark::State& state, vz::reports::SummaryKind kind)
{
    const bool history = kind == vz::reports::SummaryKind::History;
    book().open(history ? vz::reports::SecondTable::History : vz::reports::SecondTable::Accounts);
    const vz::reports::SummaryTables tables{*vz::table::area("cai"), *vz::table::area(history ? "his" : "con")};
    for (auto _ : state) {
        vz::report_job::writeReportFile([&](vz::print::TDosPrn& prn) {
            vz::reports::writeSummary(prn, kind, tables, book().first, book().last, [](const QString&) {});
        });
    }
}

void BM_SummaryByHistoryText(benchmark::State& state) { summary(state, vz::reports::SummaryKind::History); }
void BM_SummaryByAccount(benchmark::State& state) { summary(state, vz::reports::SummaryKind::Account); }

void BM_LedgerOfOneCode(benchmark::State& state)
{
    book().open(vz::reports::SecondTable::History);
    for (auto _ : state) {
        vz::reports::BookState run = vz::reports::startLedger(book().first, book().last);
        benchmark::DoNotOptimize(vz::reports::writeLedger(run, QStringLiteral("001")));
    }
}

BENCHMARK(BM_BareSharedScanOrder2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SummaryByHistoryText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SummaryByAccount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerOfOneCode)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
