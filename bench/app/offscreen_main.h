// The main of an app benchmark: a QApplication on the offscreen platform, so
// fonts, layouts and widgets behave as in the app without a display, then the
// benchmarks named on the command line.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runBenchmarksOffscreen(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
