// Opening the screens and dialogs over a cash book of 100,000 entries, on the
// offscreen platform (or the one QT_QPA_PLATFORM names): each figure is the
// time from the call or the button press that opens a window to the end of
// that window's first paint (the closing of the movement screen: from
// "&9.Sair" to its routine's return). The data folder is laid out as
// installed (bitmaps included) in a temporary drive root, and the windows open
// over the main window with its ribbon and picture, shown maximized as in the
// program, so that what it does while a window opens or closes over it counts.
#include "app/layout/data_layout.h"
#include "qt_benchmarks.h"
#include "backup/copia_dialog.h"
#include "book_tables.h"
#include "upkeep/period_dialog.h"
#include "entries/consucai.h"
#include "entries/totals.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"
#include "platform/gui/window_images.h"
#include "platform/table/engine.h"
#include "shell/features.h"
#include "shell/menu1.h"
#include "session/sessao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using vz::session::Sessao;

// A drive root with the data folder DUDUD laid out and the book in DUDUD/EMP01.
class Drive {
public:
    Drive()
    {
        std::string pattern = (fs::temp_directory_path() / "screens_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        qputenv("VAZEZAR_DRIVE", QByteArray::fromStdString(root_.string()));
        qputenv("TMPDIR", QByteArray::fromStdString(root_.string()));
        vz::app::layDataFolder();
        vz::bench::makeBookTables(root_ / "DUDUD");
        vz::bench::enterBookCompany(root_ / "DUDUD");
        Sessao::TMAE.set(QStringLiteral("DUDUD"));
        Sessao::TEMP.set(QStringLiteral("EMP01"));
        window_.setWindowTitle(vz::shell::mainWindowTitle());
        vz::shell::MENURIBBON(window_);
        auto* picture =
            new vz::gui::TBitmap(window_.client(), QStringLiteral("seletor.bmp"), QStringLiteral("seletor"), true);
        picture->setGeometry(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
        window_.showMaximized();
        QApplication::processEvents();
    }
    ~Drive()
    {
        vz::table::closeAll();
        fs::remove_all(root_);
    }

private:
    fs::path root_;
    vz::gui::TWindow window_{QString(), vz::gui::brickBrush()};
};

// Made at the first benchmark, gone before the application.
std::unique_ptr<Drive> made;

void drive()
{
    if (!made)
        made = std::make_unique<Drive>();
}

// Watches for the first window that was not shown when it was made: its first
// paint ends the time, then the window is closed (Esc for a dialog).
class OpeningWatch : public QObject {
public:
    OpeningWatch()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                before_.insert(window);
        qApp->installEventFilter(this);
        clock_.start();
    }
    ~OpeningWatch() override { qApp->removeEventFilter(this); }

    // Seconds from the watch's start to the end of the new window's first paint; 0 when none painted.
    double seconds() const { return seconds_; }
    // What runs on the window instead of closing it.
    void onOpen(std::function<void(QWidget&)> action) { action_ = std::move(action); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (seen_ || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow() || before_.count(window))
            return false;
        seen_ = true;
        // The paint runs once this returns; the time ends after it.
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
            seconds_ = double(clock_.nsecsElapsed()) / 1e9;
            if (!target)
                return;
            if (action_)
                action_(*target);
            else if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                dialog->reject();
            else
                target->close();
        });
        return false;
    }

private:
    std::set<QWidget*> before_;
    QElapsedTimer clock_;
    bool seen_ = false;
    double seconds_ = 0;
    std::function<void(QWidget&)> action_;
};

// Records one opening's time; the first of the run is also kept as the
// counter first_ms (the first in the process when the run is alone in it).
void recordOpening(benchmark::State& state, const OpeningWatch& watch)
{
    if (watch.seconds() == 0)
        state.SkipWithError("no window opened");
    if (!state.counters.count("first_ms"))
        state.counters["first_ms"] = watch.seconds() * 1e3;
    state.SetIterationTime(watch.seconds());
}

// Times `open` until its window has painted; the window is closed, untimed.
void timeOpening(benchmark::State& state, const std::function<void()>& open)
{
    drive();
    for (auto _ : state) {
        OpeningWatch watch;
        open();
        recordOpening(state, watch);
    }
}

QAbstractButton& button(QWidget& window, const QString& id)
{
    auto* found = window.findChild<QAbstractButton*>(id);
    if (!found)
        qFatal("no button %s", qPrintable(id));
    return *found;
}

// A ribbon button's routine, as the button runs it.
std::function<void()> ribbon(const char* routine)
{
    return [routine] { vz::shell::runFeature(routine); };
}

void BM_MovementScreen(benchmark::State& state) { timeOpening(state, ribbon("CONSUCAI1")); }
BENCHMARK(BM_MovementScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

// From "&9.Sair" to the return of the screen's routine (its tables closed).
void BM_MovementScreenClose(benchmark::State& state)
{
    drive();
    for (auto _ : state) {
        QElapsedTimer clock;
        OpeningWatch watch;
        watch.onOpen([&clock](QWidget& screen) {
            clock.start();
            button(screen, QStringLiteral("17")).click();
        });
        vz::shell::runFeature("CONSUCAI1");
        if (!clock.isValid()) {
            state.SkipWithError("the screen did not open");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_MovementScreenClose)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times the window that a button of the movement screen opens, the screen
// itself open throughout.
void timeScreenButton(benchmark::State& state, const QString& id)
{
    drive();
    OpeningWatch screenWatch;
    screenWatch.onOpen([&state, id](QWidget& screen) {
        for (auto _ : state) {
            OpeningWatch watch;
            button(screen, id).click();
            recordOpening(state, watch);
        }
        static_cast<QDialog&>(screen).reject();
    });
    vz::entries::CONSUCAI1();
}

void BM_MovementInclude(benchmark::State& state) { timeScreenButton(state, QStringLiteral("10")); }
BENCHMARK(BM_MovementInclude)->UseManualTime()->Unit(benchmark::kMillisecond);

// "&4.Totalizar": the totals of the whole book, then their box.
void BM_MovementTotals(benchmark::State& state) { timeScreenButton(state, QStringLiteral("13")); }
BENCHMARK(BM_MovementTotals)->UseManualTime()->Unit(benchmark::kMillisecond);

// The totals alone (the walk of the whole book in date order), the screen open.
void BM_MovementTotalsAlone(benchmark::State& state)
{
    drive();
    OpeningWatch screenWatch;
    screenWatch.onOpen([&state](QWidget& screen) {
        for (auto _ : state)
            benchmark::DoNotOptimize(vz::entries::totalize());
        static_cast<QDialog&>(screen).reject();
    });
    vz::entries::CONSUCAI1();
}
BENCHMARK(BM_MovementTotalsAlone)->Unit(benchmark::kMillisecond);

void BM_MovementPeriodFilter(benchmark::State& state) { timeScreenButton(state, QStringLiteral("16")); }
BENCHMARK(BM_MovementPeriodFilter)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MovementSearch(benchmark::State& state) { timeScreenButton(state, QStringLiteral("18")); }
BENCHMARK(BM_MovementSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryRegister(benchmark::State& state) { timeOpening(state, ribbon("CONSUHIS1")); }
BENCHMARK(BM_HistoryRegister)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AccountRegister(benchmark::State& state) { timeOpening(state, ribbon("CONSUCON1")); }
BENCHMARK(BM_AccountRegister)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CompanyRegister(benchmark::State& state) { timeOpening(state, ribbon("CAIXAEMP1")); }
BENCHMARK(BM_CompanyRegister)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Páginas": the page counter of the company.
void BM_PageCounter(benchmark::State& state) { timeOpening(state, ribbon("CAIXAPAG1")); }
BENCHMARK(BM_PageCounter)->UseManualTime()->Unit(benchmark::kMillisecond);

// The dates of the period close.
void BM_PeriodDialog(benchmark::State& state)
{
    timeOpening(state, [] {
        vz::text::Date first;
        vz::text::Date last;
        vz::upkeep::askPeriod(vz::upkeep::PeriodDialog::Close, first, last);
    });
}
BENCHMARK(BM_PeriodDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

// The folder of a backup.
void BM_BackupDialog(benchmark::State& state)
{
    timeOpening(state, [] {
        vz::backup::askCopyPath({QStringLiteral("Copia de Segurança"), QStringLiteral("Indique o Local da Copia"),
                                 QStringLiteral("Diretorio"), vz::backup::pickBackupFolder});
    });
}
BENCHMARK(BM_BackupDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    vz::gui::keepWindowImagesInProcess(); // as the program
    return runQtBenchmarks(argc, argv, [] { made.reset(); });
}
