// The official book's drawn pages (the object path) over the cash book of
// 100,000 entries, whole period, beside report_bench's text path: the pages
// drawn on the printer object, laid out in Qt's print preview until it shows,
// and printed to a PDF file. The printer is a PDF file (600 dpi). Runs
// offscreen; peak_MB is the process's peak resident memory so far.
#include "book_tables.h"
#include "qt_benchmarks.h"
#include "platform/print/print_script.h"
#include "platform/print/printer_object.h"
#include "platform/table/engine.h"
#include "reports/official_book.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const vz::text::Date kFrom = vz::text::Date::fromYmd(2014, 1, 1).value();
const vz::text::Date kTo = vz::text::Date::fromYmd(2016, 12, 31).value();

class Place {
public:
    Place()
    {
        std::string pattern = (fs::temp_directory_path() / "drawn_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        vz::bench::makeBookTables(root_);
        vz::bench::enterBookCompany(root_);
        const QString pdf = QString::fromStdString((root_ / "livro.pdf").string());
        printers_ = std::make_unique<vz::print::PrintScript>(
            vz::print::PrinterDevice{{}, {}, pdf, pdf, vz::print::kPdfResolution});
        vz::reports::openReportTables({root_, root_ / "EMP01"});
    }
    ~Place()
    {
        vz::table::closeAll();
        fs::remove_all(root_);
    }

private:
    fs::path root_;
    std::unique_ptr<vz::print::PrintScript> printers_;
};

void place()
{
    static Place shared;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The book drawn on a fresh printer object; its pages in `pages`.
std::unique_ptr<vz::print::TPrinter> drawnBook(int& pages)
{
    auto prn = std::make_unique<vz::print::TPrinter>(QStringLiteral("Livro Dudud - Oficial"));
    vz::reports::BookState book = vz::reports::startOfficialBook(kFrom, kTo, 0);
    vz::reports::drawOfficialBook(*prn, book);
    pages = book.TPAG;
    return prn;
}

// What the operator waits for: the pages drawn, then laid out in the preview until it shows.
void BM_OfficialBookToPreview(benchmark::State& state)
{
    place();
    int pages = 0;
    int progressCalls = 0;
    for (auto _ : state) {
        auto prn = drawnBook(pages);
        prn->PRINTEND([&](int, int) { ++progressCalls; });
        prn.reset();
        state.PauseTiming();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w))
                preview->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["progress_calls"] = double(progressCalls) / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OfficialBookToPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

// The drawing on the printer object alone (the report's loop).
void BM_OfficialBookDrawn(benchmark::State& state)
{
    place();
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drawnBook(pages));
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OfficialBookDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

// Printing the drawn book to the PDF file, as the preview's Print does.
void BM_OfficialBookPrinted(benchmark::State& state)
{
    place();
    int pages = 0;
    auto prn = drawnBook(pages);
    for (auto _ : state)
        if (!prn->print().isEmpty())
            state.SkipWithError("the PDF file was not written");
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OfficialBookPrinted)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
