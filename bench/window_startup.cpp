// Start-up of the program with the largest realistic file open until its
// window is painted, against a process that paints an empty Qt main window
// (goal: within 1.5x on an X server). Both are whole processes: what a user
// waits for includes loading Qt, the fonts and the style. Each iteration
// starts both, one after the other, so that a load on the machine falls on
// both alike. Offscreen always; on the X server of DISPLAY as well when there
// is one (xvfb-run -a build/bench/bench_window_startup).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "largest_file.h"
#include "ui/window/main_window.h"
#include "window_settings.h"

namespace phonix {
namespace {

QString Self() {
  return QCoreApplication::applicationFilePath();
}

QString LargestFile() {
  static QTemporaryDir folder;
  static const QString file = [] {
    TProgramSettings settings = bench::WindowSettings(folder);
    const QString path = folder.filePath("obiekt.apm");
    ui::TFormPHNX maker(settings, folder.path());
    bench::WriteLargestFile(maker, path);
    return path;
  }();
  return file;
}

// The wall time of one whole process in ms; negative when it failed.
double Timed(const QProcessEnvironment& env, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return -1;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_StartupWithLargestFile(benchmark::State& state, const char* platform) {
  const QString file = LargestFile();
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", platform);
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  const QString station = QCoreApplication::applicationDirPath() + "/../phonix-station";
  std::vector<double> empty, phonix;
  for (auto _ : state) {
    empty.push_back(Timed(env, Self(), {"--empty-window"}));
    phonix.push_back(Timed(env, station, {"--exit-after-start", file}));
    if (empty.back() < 0 || phonix.back() < 0) {
      state.SkipWithError("a process did not start and end cleanly");
      return;
    }
  }
  state.counters["empty_ms"] = Median(empty);
  state.counters["phonix_ms"] = Median(phonix);
  state.counters["ratio"] = Median(phonix) / Median(empty);
}

void Register() {
  std::vector<const char*> platforms = {"offscreen"};
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms.push_back("xcb");
  for (const char* platform : platforms)
    benchmark::RegisterBenchmark((std::string("BM_StartupWithLargestFile/") + platform).c_str(),
                                 BM_StartupWithLargestFile, platform)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  // The empty window paints on the platform it is given; the benchmark itself
  // needs none.
  const bool emptyWindow = argc > 1 && std::strcmp(argv[1], "--empty-window") == 0;
  if (!emptyWindow) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (emptyWindow) {
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] {
      window.repaint();
      QApplication::quit();
    });
    return QApplication::exec();
  }
  phonix::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
