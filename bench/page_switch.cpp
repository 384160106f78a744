// Switching element and category in the main window on the largest realistic
// file: the process CPU time of one switch until its page is painted. Each
// iteration visits every element with each page category; the counters are
// the 90th percentile and the longest switch of each kind (goal: 90th
// percentile under 8 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "largest_file.h"
#include "qt_main.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "window_settings.h"

namespace phonix {
namespace {

constexpr int kCategories[] = {catObject, catPlace,   catMeasSet, catEnvir,
                               catSphere, catMeasure, catReport};

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The CPU time of `act` and of the events it leaves, the paint among them.
template <typename TAct>
double Timed(TAct act) {
  const double start = CpuMs();
  act();
  QCoreApplication::processEvents();
  return CpuMs() - start;
}

struct TFigures {
  std::vector<double> ms;
  void Report(benchmark::State& state, const std::string& name) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters[name + "_p90_ms"] =
        ms[static_cast<std::size_t>(0.9 * static_cast<double>(ms.size() - 1))];
    state.counters[name + "_max_ms"] = ms.back();
  }
};

void BM_SwitchOnTheLargestFile(benchmark::State& state) {
  QTemporaryDir folder;
  TProgramSettings settings = bench::WindowSettings(folder);
  ui::TFormPHNX window(settings, folder.path());
  window.show();
  const QString path = folder.filePath("obiekt.apm");
  bench::WriteLargestFile(window, path);
  TData* root = window.Files().OpenFile(path.toStdString());
  if (!root) {
    state.SkipWithError("the file did not open");
    return;
  }
  const std::vector<TData*> elements = window.Workspace().FileElements(root);
  QCoreApplication::processEvents();
  TFigures element, category;
  for (auto _ : state) {
    for (TData* e : elements) {
      element.ms.push_back(Timed([&] { window.ObjectTree()->Select(e); }));
      for (int c : kCategories)
        category.ms.push_back(Timed([&] { window.CategoryTree()->Select(c); }));
    }
  }
  element.Report(state, "element");
  category.Report(state, "category");
}
BENCHMARK(BM_SwitchOnTheLargestFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  return phonix::bench::RunWithApplication<QApplication>(argc, argv);
}
