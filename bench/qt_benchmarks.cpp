/*
 * Sets up a Qt application for the benchmarks, runs them, then cleans up.
 */
#include "qt_benchmarks.h"

#include "platform/table/engine.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int runQtBenchmarks(int argc, char** argv, const std::function<void()>& atEnd)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built before the benchmark library reads the arguments.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    vz::table::closeAll();
    return 0;
}
