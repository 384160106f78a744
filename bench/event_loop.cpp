// How late the window's event loop gets during a whole measurement run: the
// real main window (offscreen) against phonix-sim, one short series per meter
// type, with a category switch and an element switch every second as a user
// would make them. A 5 ms timer measures the lateness; the counters are the
// longest delay and the 99th percentile (goals: 50 ms and 16 ms), and the
// longest switch (a wait nested in a click keeps the timer going, yet the
// page comes late).
// PHONIX_BENCH_BRIEF=1 (scripts/bench.sh --brief) runs one meter for a few
// seconds: a check that the run still completes, not figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/sim_process.h"
#include "app/window/category_tree.h"
#include "core/workspace.h"
#include "devices/meter/meter_type.h"
#include "devices/wait/event_wait.h"
#include "qt_main.h"
#include "ui/window/category_view.h"
#include "ui/window/main_window.h"
#include "ui/window/object_tree.h"
#include "window_settings.h"

namespace phonix {
namespace {

constexpr int kTimerMs = 5;
constexpr double kTimeScale = 5;
constexpr int kPatienceMs = 60000;

struct TMeterCase {
  const char* name;
  const char* simMeter;
  int meterType;
  TBandType band;
  bool usb;
};

const TMeterCase kCases[] = {
    {"QLM9_Octave", "qlm9", mtQlm9, btOctave, false},
    {"QLM5Serial_ThirdOctave", "qlm5", mtQlm5Serial, btThirdOctave, false},
    {"QLM5Usb_ThirdOctave", "qlm5", mtQlm5Usb, btThirdOctave, true},
    {"SVAN_Level", "svan", mtSvan, btLevelA, false},
    {"SVAN_Octave", "svan", mtSvan, btOctave, false},
    {"SVAN_ThirdOctave", "svan", mtSvan, btThirdOctave, false},
};

bool Brief() {
  return qEnvironmentVariableIntValue("PHONIX_BENCH_BRIEF") != 0;
}

QString SimulatorFolder() {
  const QString bin = qEnvironmentVariable("PHONIX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/.." : bin;
}

// Every delay of a 5 ms timer beyond its interval, while it runs.
class TLatenessProbe {
 public:
  TLatenessProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTimerMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      lateMs_.push_back(std::max<double>(0, (now - last_) / 1e6 - kTimerMs));
      last_ = now;
    });
    clock_.start();
    timer_.start();
  }
  // The longest delay and the 99th percentile, in ms.
  std::pair<double, double> Figures() {
    if (lateMs_.empty()) return {0, 0};
    std::sort(lateMs_.begin(), lateMs_.end());
    const auto at99 = static_cast<std::size_t>(0.99 * static_cast<double>(lateMs_.size() - 1));
    return {lateMs_.back(), lateMs_[at99]};
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  std::vector<double> lateMs_;
};

// The categories a user clicks through while the run goes on.
constexpr int kCategories[] = {catMeasure, catReport, catObject, catMeasSet,
                               catEnvir,   catSphere, catPlace,  catDevice};

void BM_EventLoopDuringRun(benchmark::State& state, const TMeterCase& meter) {
  const int positions = Brief() ? 2 : 4;
  const int seconds = Brief() ? 5 : 20;
  for (auto _ : state) {
    QTemporaryDir folder;
    // A USB meter is found in the simulator's sysfs tree; a serial one among the ports.
    if (meter.usb)
      qputenv("PHONIX_SYSFS_ROOT", folder.filePath("sys").toLocal8Bit());
    else
      qunsetenv("PHONIX_SYSFS_ROOT");
    QStringList options = {"--meter",      meter.simMeter,
                           "--time-scale", QString::number(kTimeScale),
                           "--positions",  QString::number(positions)};
    if (meter.usb) options << "--usb-sysfs" << folder.filePath("sys");
    TSimProcess sim(options);
    if (!sim.Start(SimulatorFolder())) {
      state.SkipWithError("phonix-sim did not start");
      return;
    }
    qputenv("PHONIX_SERIAL_PORTS",
            (sim.MplxPort() + (meter.usb ? "" : ":" + sim.MeterPort())).toLocal8Bit());

    TProgramSettings settings = bench::WindowSettings(folder);
    ui::TFormPHNX window(settings, folder.path());
    window.show();
    QCoreApplication::processEvents();
    TMeasureStation& station = window.Station();
    station.panel.SelectMplxPort(sim.MplxPort());
    station.panel.SelectMeterType(meter.meterType);
    if (!meter.usb) station.panel.SelectMeterPort(sim.MeterPort());
    station.strip.SetUsedMask(0xFFFFFFFF);
    station.sequencer.SetTimeScale(kTimeScale);
    TDefault defaults = window.Workspace().Defaults();
    defaults.ChannelCount = positions;
    defaults.NeedMeasureTime = seconds;
    defaults.BandType = meter.band;
    window.Workspace().SetDefaults(defaults);
    TData* root = window.Workspace().NewObject();
    const std::vector<TData*> series = window.Workspace().SeriesOf(root);
    window.ObjectTree()->Select(series[0]);
    window.CategoryTree()->Select(catMeasure);
    if (!EventWait(kPatienceMs, [&] {
          return station.sequencer.CheckStart(true) && station.panel.Meter().State().identified &&
                 station.panel.Mplx().State().infoReceived;
        })) {
      state.SkipWithError("the instruments did not answer");
      return;
    }

    TLatenessProbe probe;
    QTimer clicks;
    int click = 0;
    double longestSwitchMs = 0;
    QObject::connect(&clicks, &QTimer::timeout, [&] {
      // Categories every second; the element between the measured series and
      // the object every other second.
      QElapsedTimer took;
      took.start();
      window.CategoryTree()->Select(kCategories[click % std::size(kCategories)]);
      if (click % 2 == 1) window.ObjectTree()->Select(click % 4 == 1 ? root : series[0]);
      longestSwitchMs = std::max(longestSwitchMs, static_cast<double>(took.nsecsElapsed()) / 1e6);
      ++click;
    });
    station.sequencer.BtnSTARTClick();
    if (!station.sequencer.MeasurementRunning()) {
      state.SkipWithError(station.sequencer.RefusalText().c_str());
      return;
    }
    clicks.start(1000);
    const bool ended =
        EventWait(kPatienceMs * 5, [&] { return !station.sequencer.MeasurementRunning(); });
    clicks.stop();
    const auto [longest, p99] = probe.Figures();
    const int readings = series[0]->MeasuredCount() / std::max(1, series[0]->BandCount());
    if (!ended || readings < positions * seconds) {
      state.SkipWithError("the run did not complete");
      return;
    }
    state.counters["late_max_ms"] = longest;
    state.counters["late_p99_ms"] = p99;
    state.counters["switch_max_ms"] = longestSwitchMs;
    state.counters["switches"] = click;
    state.counters["readings"] = readings;
  }
}

void Register() {
  for (const TMeterCase& meter : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_EventLoopDuringRun/") + meter.name).c_str(),
                                 BM_EventLoopDuringRun, meter)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    if (Brief()) break;
  }
}

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  phonix::Register();
  return phonix::bench::RunWithApplication<QApplication>(argc, argv);
}
