// The text preview of a report of 2,000 pages (about 13 MB): opening it (the
// page table filled from the file, the first page shown) and one page move.
// Runs offscreen.
#include "app/layout/data_layout.h"
#include "qt_benchmarks.h"
#include "platform/table/engine.h"
#include "preview/preview_options.h"
#include "preview/text_preview_window.h"
#include "session/sessao.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Two thousand pages make the report about 13 MB, and BM_OpenPreview fails the run unless the
// preview counts exactly this many pages.
constexpr int kPages = 2000;
constexpr int kLines = 54;
const QString kReport = QStringLiteral("Relatorio Tela BENCH.txt");

// A book report's pages: header rows in normal and condensed pitch, then
// 132-column condensed lines.
QByteArray reportPage(int page)
{
    // Only the first page starts with the pitch bytes; every later page starts with a line break
    // after the previous page's closing bytes.
    QByteArray text = page == 1 ? "\x12\x12\r\n" : "\r\n";
    text += " EMPRESA DEMONSTRACAO                              \x0f\r\n Vazezar Edura Duvav";
    // After 85 spaces comes the page number, right-justified to four columns: page 7 gives
    // "Pagina:   7".
    text += QByteArray(85, ' ') + "Pagina:" + QByteArray::number(page).rightJustified(4, ' ');
    text += "\r\n LIVRO DUDUD";
    for (int line = 4; line <= kLines; ++line) {
        text += "\r\n|" + QByteArray::number(line).rightJustified(2, '0') + "/01/2016|";
        text += QByteArray("PAGAMENTO DE FORNECEDORES DIVERSOS REF. NOTA ").leftJustified(60, ' ');
        text += "|        1.234,56|                |       98.765,43|";
    }
    // Every page ends with the same two bytes, so the pages join directly one after another in the
    // file.
    return text + "\x12\x0c";
}

class Place {
public:
    Place()
    {
        std::string pattern = (fs::temp_directory_path() / "preview_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "DLL");
        fs::create_directories(root_ / "tmp");
        QFile library(QString::fromStdString((root_ / "DLL" / "Prev32.dll").string()));
        library.open(QIODevice::WriteOnly);
        library.write(vz::app::previewResourceLibrary());
        library.close();
        // The working folder becomes the root, so the relative names kReport and bench-source.txt
        // resolve inside the temporary folder.
        fs::current_path(root_);
        qputenv("TMPDIR", QByteArray::fromStdString((root_ / "tmp").string()));
        vz::session::Sessao::reset();
        vz::preview::SETMTXTPREVIEW(true, 5, 2, false, true);
        QFile report(kReport);
        report.open(QIODevice::WriteOnly);
        for (int page = 1; page <= kPages; ++page)
            report.write(reportPage(page));
        // The size is read after all the pages are written and feeds the MB counter.
        bytes_ = report.size();
    }
    ~Place() { fs::remove_all(root_); }
    qint64 bytes() const { return bytes_; }

private:
    fs::path root_;
    qint64 bytes_ = 0;
};

Place& place()
{
    // It is built once at first use, shared by the three benchmarks, and its destructor removes
    // the folder at exit.
    static Place shared;
    return shared;
}

// The preview erases the report when it closes: a copy is taken each time.
void freshReport()
{
    // QFile::copy does not overwrite an existing file, so the old report is removed first.
    QFile::remove(kReport);
    QFile::copy(QStringLiteral("bench-source.txt"), kReport);
}

void prepareSource()
{
    // The source is copied once from the report as first written, before any preview has erased
    // it.
    if (!QFile::exists(QStringLiteral("bench-source.txt")))
        QFile::copy(kReport, QStringLiteral("bench-source.txt"));
}

void BM_OpenPreview(benchmark::State& state)
{
    place();
    prepareSource();
    for (auto _ : state) {
        // Copying the report is left out of the timing.
        state.PauseTiming();
        freshReport();
        state.ResumeTiming();
        auto preview = vz::preview::TTxtPreview::New(kReport, nullptr, false);
        benchmark::DoNotOptimize(preview.get());
        // The page check and the destruction of the preview, which erases the report, are also
        // untimed.
        state.PauseTiming();
        if (!preview || preview->pageCount() != kPages)
            state.SkipWithError("the preview did not open with every page");
        preview.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(place().bytes()) / 1e6;
}
BENCHMARK(BM_OpenPreview)->Unit(benchmark::kMillisecond)->Iterations(5);

// A preview of a fresh copy of the report, shown; null (the run marked) when it did not open.
std::unique_ptr<vz::preview::TTxtPreview> shownPreview(benchmark::State& state)
{
    place();
    prepareSource();
    freshReport();
    auto preview = vz::preview::TTxtPreview::New(kReport, nullptr, false);
    if (preview)
        preview->Activate();
    else
        state.SkipWithError("the preview did not open");
    return preview;
}

void BM_PageMove(benchmark::State& state)
{
    auto preview = shownPreview(state);
    if (!preview)
        return;
    // The page bounces between 980 and 1020, so a move never hits either end of the report.
    bool forward = true;
    for (auto _ : state) {
        // Back and forth through the middle of the report.
        if (preview->page() >= kPages / 2 + 20)
            forward = false;
        else if (preview->page() <= kPages / 2 - 20)
            forward = true;
        forward ? preview->NextPage() : preview->PrevPage();
        // Events are processed so the new page is repainted within the timed iteration.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PageMove)->Unit(benchmark::kMillisecond);

void BM_FarPageMove(benchmark::State& state)
{
    auto preview = shownPreview(state);
    if (!preview)
        return;
    for (auto _ : state) {
        // The preview alternates between the first and the last page.
        preview->page() == 1 ? preview->BottomPage() : preview->TopPage();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FarPageMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
