// Start-up of the program with one data file open until its window is painted,
// against a process that paints an empty Qt main window (goal: within 3x).
// Both are whole processes: what a user waits for includes loading Qt, the
// fonts and the style.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "core/workspace.h"
#include "ui/window/main_window.h"

namespace phonix {
namespace {

QString Self() {
  return QCoreApplication::applicationFilePath();
}

QProcessEnvironment Quiet(const QTemporaryDir& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  return env;
}

void Run(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QTemporaryDir home;
  for (auto _ : state) {
    QProcess process;
    process.setProcessEnvironment(Quiet(home));
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      state.SkipWithError("the process did not start and end cleanly");
      return;
    }
  }
}

void BM_EmptyQtWindow(benchmark::State& state) {
  Run(state, Self(), {"--empty-window"});
}
BENCHMARK(BM_EmptyQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhonixStationWithOneFile(benchmark::State& state) {
  static QTemporaryDir folder;
  static const QString file = [] {
    TProgramSettings settings = TProgramSettings::Defaults(folder.path());
    settings.DataFolder = folder.path();
    const QString path = folder.filePath("obiekt.apm");
    ui::TFormPHNX maker(settings, folder.path());
    TData* root = maker.Workspace().NewObject();
    root->SetDataName(path.toStdString());
    maker.Files().SaveFile(root, false, false);
    return path;
  }();
  Run(state, QCoreApplication::applicationDirPath() + "/../phonix-station",
      {"--exit-after-start", file});
}
BENCHMARK(BM_PhonixStationWithOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0) {
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] {
      window.repaint();
      QApplication::quit();
    });
    return QApplication::exec();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
