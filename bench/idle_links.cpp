// What the instrument links cost while nothing is measured: the process CPU
// time per second of a program with its four links and no ports chosen (the
// port list kept up to date, the timers at rest), and the cost of one read
// of the system's serial ports.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>

#include "devices/links/port_list.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "qt_main.h"

namespace phonix {
namespace {

constexpr int kIdleMs = 5000;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleFourLinks(benchmark::State& state) {
  for (auto _ : state) {
    TDevicePanel panel;
    // The first seconds settle the links; the cost is taken afterwards.
    EventWait(1500);
    const double before = ProcessCpuSeconds();
    EventWait(kIdleMs);
    state.counters["idle_cpu_ms_per_s"] = (ProcessCpuSeconds() - before) * 1e6 / kIdleMs;
  }
}
BENCHMARK(BM_IdleFourLinks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ScanSerialPorts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScanSerialPorts());
}
BENCHMARK(BM_ScanSerialPorts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace phonix

int main(int argc, char** argv) {
  return phonix::bench::RunWithApplication<QCoreApplication>(argc, argv);
}
