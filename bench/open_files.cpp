// Opening and closing many copies of the largest realistic file (19 positions,
// 30 one-third-octave bands, 60 s, three cycles) in the main window: the cost
// of one more file must not grow with the files already open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "core/workspace.h"
#include "largest_file.h"
#include "ui/window/main_window.h"
#include "window_settings.h"

namespace phonix {
namespace {

constexpr int kFiles = 100;

struct TOpenBench {
  QTemporaryDir folder;
  TProgramSettings settings = bench::WindowSettings(folder);
  std::vector<std::string> paths;
  std::unique_ptr<ui::TFormPHNX> window;

  TOpenBench() {
    window = std::make_unique<ui::TFormPHNX>(settings, folder.path());
    window->show();
    const QString first = folder.filePath("obiekt 0.apm");
    bench::WriteLargestFile(*window, first);
    for (int i = 0; i < kFiles; ++i) {
      const QString path = folder.filePath(QString("obiekt %1.apm").arg(i));
      if (i > 0) QFile::copy(first, path);
      paths.push_back(path.toStdString());
    }
  }
};

// Made in main, after the application and gone before it.
TOpenBench* opened = nullptr;

using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// One iteration opens the hundred files one by one, then closes them.
// Counters: the first file, the mean of every later one, and those of the
// ten after the first and of the last ten (equal when nothing grows).
void BM_OpenAndCloseHundredFiles(benchmark::State& state) {
  TWorkspace& w = opened->window->Workspace();
  double openFirst = 0, openLater = 0, closeLater = 0, openEarly = 0, openLate = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      const auto start = TClock::now();
      opened->window->Files().OpenFile(opened->paths[static_cast<std::size_t>(i)]);
      QCoreApplication::processEvents();
      const double ms = Ms(TClock::now() - start);
      (i == 0 ? openFirst : openLater) += ms;
      if (i >= 1 && i <= 10) openEarly += ms;
      if (i >= kFiles - 10) openLate += ms;
    }
    while (w.Count() > 0) {
      const auto start = TClock::now();
      w.RemoveFile(w.Roots().front());
      QCoreApplication::processEvents();
      closeLater += Ms(TClock::now() - start);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_first_ms"] = openFirst / n;
  state.counters["open_later_ms"] = openLater / n / (kFiles - 1);
  state.counters["close_ms"] = closeLater / n / kFiles;
  state.counters["open_2_11_ms"] = openEarly / n / 10;
  state.counters["open_91_100_ms"] = openLate / n / 10;
}
BENCHMARK(BM_OpenAndCloseHundredFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  phonix::TOpenBench files;
  phonix::opened = &files;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
