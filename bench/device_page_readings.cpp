// What the device page costs the program: the process CPU time per meter
// reading while the page is shown and a reading runs against the simulator
// (speeded up, so that many readings come in a short run), also without
// the idle cost of the connected instruments, and per second
// while the instruments are connected and idle. The simulator is another
// process: only the program's own time is counted. Goals: under 1 ms per
// reading, under 5 ms per second idle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>

#include "app/sim_process.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "measure/mplx.h"
#include "measure/mplx_channel_strip.h"
#include "qt_main.h"
#include "ui/pages/device_page.h"

namespace phonix {
namespace {

constexpr int kTimeScale = 20;  // simulated seconds, so readings, per real second
constexpr int kRunMs = 10000;
constexpr int kPatienceMs = 60000;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A large fluctuation changes the shown level with nearly every reading, so
// counting the changes counts the readings.
const QStringList kSimOptions = {"--meter",       "qlm9", "--channels",   "4",
                                 "--fluctuation", "3",    "--time-scale", QString::number(kTimeScale)};

void BM_DevicePageReadings(benchmark::State& state) {
  // phonix-sim beside the program's build folder.
  TSimProcess sim(kSimOptions);
  if (!sim.Start(QCoreApplication::applicationDirPath() + "/..", kPatienceMs)) {
    state.SkipWithError("phonix-sim did not start");
    return;
  }
  qputenv("PHONIX_SERIAL_PORTS", (sim.MplxPort() + ":" + sim.MeterPort()).toLocal8Bit());
  TMplx strip;
  strip.SetCount(TDevicePanel::kStripChannels);
  TDevicePanel panel;
  TMplxChannelStrip channels(strip);
  channels.OnChannelChosen = [&](int channel) { panel.StripChannelChosen(channel); };
  panel.SetStrip(&channels);
  ui::TFrDevice page(panel, strip);
  page.resize(900, 700);
  page.show();
  int levels = 0;
  QString lastLevel;
  page.OnWindowDisplay = [&](const TPanelDisplay& d) {
    if (d.levelText != lastLevel) ++levels;
    lastLevel = d.levelText;
  };
  panel.SelectMplxPort(sim.MplxPort());
  panel.SelectMeterType(mtQlm9);
  panel.SelectMeterPort(sim.MeterPort());
  if (!EventWait(kPatienceMs, [&] {
        return panel.Meter().State().identified && panel.Mplx().State().infoReceived &&
               panel.Display().startEnabled && strip.EnabledCount() > 0;
      })) {
    state.SkipWithError("the instruments did not answer");
    return;
  }
  for (auto _ : state) {
    // Connected and idle: the polls, the port list and the timers.
    EventWait(1000);
    double before = ProcessCpuSeconds();
    EventWait(kRunMs);
    const double idleMs = (ProcessCpuSeconds() - before) * 1e3;
    state.counters["idle_cpu_ms_per_s"] = idleMs * 1000 / kRunMs;

    panel.StripChannelChosen(0);
    panel.BtnSTART();
    EventWait(1000);
    levels = 0;
    before = ProcessCpuSeconds();
    EventWait(kRunMs);
    const double cpuMs = (ProcessCpuSeconds() - before) * 1e3;
    panel.BtnSTOP();
    // Readings are counted as the level display changes: a repeated value
    // goes uncounted, so the figures are upper bounds.
    const double readings = std::max(levels, 1);
    state.counters["readings"] = readings;
    state.counters["cpu_ms_per_reading"] = cpuMs / readings;
    // Beyond what the connected instruments cost anyway.
    state.counters["reading_cpu_ms"] = (cpuMs - idleMs) / readings;
  }
  qunsetenv("PHONIX_SERIAL_PORTS");
}
BENCHMARK(BM_DevicePageReadings)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  return phonix::bench::RunWithApplication<QApplication>(argc, argv);
}
