#pragma once
// main() of a benchmark program that needs a Qt application object. The
// object lives on main's stack: a function-static one would be destroyed after
// Qt's own statics, and the program would crash on its way out.
#include <benchmark/benchmark.h>

#include <QByteArray>

namespace phonix::bench {

template <typename TApplication>
int RunWithApplication(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace phonix::bench
