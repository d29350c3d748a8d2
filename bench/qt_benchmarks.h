#pragma once
#include <functional>

// Runs the benchmarks the command line names inside a QApplication: on the
// offscreen platform unless one is set (xcb under Xvfb is kept). `atEnd` runs
// while the application still exists, then every table is closed.
int runQtBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {});
