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
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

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

// phonix-sim beside the program's build folder, with the multiplexer and a QLM-9.
class TSimulator {
 public:
  TSimulator() {
    process_.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath("../phonix-sim"));
    process_.setArguments(
        // A large fluctuation changes the shown level with nearly every reading,
        // so counting the changes counts the readings.
        {"--meter", "qlm9", "--channels", "4", "--fluctuation", "3", "--time-scale",
         QString::number(kTimeScale)});
    process_.start();
    const QDeadlineTimer deadline(kPatienceMs);
    while ((mplx.isEmpty() || meter.isEmpty()) && !deadline.hasExpired() &&
           process_.state() != QProcess::NotRunning) {
      if (!process_.canReadLine() && !process_.waitForReadyRead(100)) continue;
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (line.startsWith("MPLX ")) mplx = line.mid(5);
        if (line.startsWith("METER ")) meter = line.mid(6);
      }
    }
  }
  ~TSimulator() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }
  QString mplx;
  QString meter;

 private:
  QProcess process_;
};

void BM_DevicePageReadings(benchmark::State& state) {
  TSimulator sim;
  if (sim.mplx.isEmpty()) {
    state.SkipWithError("phonix-sim did not start");
    return;
  }
  qputenv("PHONIX_SERIAL_PORTS", (sim.mplx + ":" + sim.meter).toLocal8Bit());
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
  panel.SelectMplxPort(sim.mplx);
  panel.SelectMeterType(mtQlm9);
  panel.SelectMeterPort(sim.meter);
  if (!EventWait(kPatienceMs, [&] {
        return panel.MeterState().identified && panel.MplxState().infoReceived &&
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
