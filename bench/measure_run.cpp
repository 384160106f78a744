// The program's own CPU time per stored one-third-octave reading during a
// measurement run: the device panel, the sequencer, the statistics and the
// sound power against the instrument simulator (a separate process, so the
// process CPU time is the program's alone), over a long speeded-up run.
// Reported: the whole process CPU time per reading, the CPU time the program
// takes per second without a run, and the run's own part per reading (the
// whole less that idle share over the run's duration).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/measure_station.h"
#include "app/sim_process.h"
#include "devices/wait/event_wait.h"
#include "measure/option_start_dialog.h"
#include "qt_main.h"

namespace phonix {
namespace {

constexpr int kPositions = 10;
constexpr int kSeconds = 120;  // per position: 1200 readings of 29 bands
constexpr double kTimeScale = 100;
constexpr int kIdleMs = 5000;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString SimulatorFolder() {
  const QString bin = qEnvironmentVariable("PHONIX_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/.." : bin;
}

void BM_OneThirdOctaveRun(benchmark::State& state) {
  for (auto _ : state) {
    TSimProcess sim({"--meter", "qlm5", "--time-scale", QString::number(kTimeScale),
                     "--positions", QString::number(kPositions)});
    if (!sim.Start(SimulatorFolder())) {
      state.SkipWithError("phonix-sim did not start");
      return;
    }
    const QString mplx = sim.MplxPort();
    qputenv("PHONIX_SERIAL_PORTS", (mplx + ":" + sim.MeterPort()).toLocal8Bit());

    TOptionStartDialog dialog({});
    TMeasureStation station(dialog);
    station.strip.SetUsedMask(0xFFFFFFFF);
    station.sequencer.SetTimeScale(kTimeScale);
    TDefault defaults;
    defaults.ChannelCount = kPositions;
    defaults.NeedMeasureTime = kSeconds;
    defaults.BandType = btThirdOctave;
    defaults.BandMin = -16;
    defaults.BandCount = 29;
    station.workspace.SetDefaults(defaults);
    TData* series = station.workspace.SeriesOf(station.workspace.NewObject())[0];
    station.workspace.SetCurrentElement(series);
    station.panel.SelectMplxPort(mplx);
    station.panel.SelectMeterType(mtQlm5Serial);
    station.panel.SelectMeterPort(sim.MeterPort());
    if (!EventWait(30000, [&] {
          return station.sequencer.CheckStart(true) && station.panel.Meter().State().identified &&
                 station.panel.Mplx().State().infoReceived;
        })) {
      state.SkipWithError("the instruments did not answer");
      return;
    }
    // What the program costs without a run: links, timers and polls.
    const double idleBefore = ProcessCpuSeconds();
    EventWait(kIdleMs);
    const double idlePerMs = (ProcessCpuSeconds() - idleBefore) / kIdleMs;

    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ProcessCpuSeconds();
    station.sequencer.BtnSTARTClick();
    EventWaitUntil([&] { return !station.sequencer.MeasurementRunning(); });
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const int readings = series->MeasuredCount() / series->BandCount();
    if (readings != kPositions * kSeconds) {
      state.SkipWithError("the run did not complete");
      return;
    }
    state.counters["readings"] = readings;
    state.counters["cpu_ms_per_reading"] = cpu * 1000 / readings;
    state.counters["idle_cpu_ms_per_s"] = idlePerMs * 1e6;
    state.counters["run_cpu_ms_per_reading"] =
        (cpu - idlePerMs * static_cast<double>(wall.elapsed())) * 1000 / readings;
  }
}
BENCHMARK(BM_OneThirdOctaveRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  return phonix::bench::RunWithApplication<QCoreApplication>(argc, argv);
}
