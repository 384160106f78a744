// Start-up of the program with the largest realistic file open until its
// window is painted, against a process that paints an empty Qt main window
// (goal: within 1.5x on an X server). Both are whole processes started
// afresh: what a user waits for includes loading Qt, the fonts and the
// style. Each tells when it painted; the counters give that moment from the
// start (what the user waits for) and the whole process with its exit. Each
// iteration starts both, one after the other, so that a load on the machine
// falls on both alike. Offscreen always; on the X server of DISPLAY as well
// when there is one (xvfb-run -a build/bench/bench_window_startup).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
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

struct TTimes {
  double painted = -1;  // ms from the start to the paint; negative when it failed
  double whole = -1;    // ms of the whole process
};

long long SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The process prints the steady clock's nanoseconds when it painted.
TTimes Timed(const QProcessEnvironment& env, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessEnvironment(env);
  const long long start = SteadyNs();
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return {};
  const long long end = SteadyNs();
  bool ok = false;
  const long long painted = process.readAllStandardOutput().trimmed().toLongLong(&ok);
  if (!ok || painted < start || painted > end) return {};
  return {static_cast<double>(painted - start) / 1e6, static_cast<double>(end - start) / 1e6};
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
  std::vector<double> empty, phonix, emptyWhole, phonixWhole;
  for (auto _ : state) {
    const TTimes e = Timed(env, Self(), {"--empty-window"});
    const TTimes p = Timed(env, station, {"--exit-after-start", file});
    if (e.painted < 0 || p.painted < 0) {
      state.SkipWithError("a process did not start and end cleanly");
      return;
    }
    empty.push_back(e.painted);
    phonix.push_back(p.painted);
    emptyWhole.push_back(e.whole);
    phonixWhole.push_back(p.whole);
  }
  state.counters["empty_ms"] = Median(empty);
  state.counters["phonix_ms"] = Median(phonix);
  state.counters["ratio"] = Median(phonix) / Median(empty);
  state.counters["whole_empty_ms"] = Median(emptyWhole);
  state.counters["whole_phonix_ms"] = Median(phonixWhole);
  state.counters["whole_ratio"] = Median(phonixWhole) / Median(emptyWhole);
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
      std::printf("%lld\n", phonix::SteadyNs());
      std::fflush(stdout);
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
