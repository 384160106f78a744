// Building the report of the largest file: 19 positions, 30 one-third-octave
// bands, 3 cycles, with every check of the report taking part. The report
// follows every change of the results, also during a run.
#include <benchmark/benchmark.h>

#include "core/power_command.h"
#include "core/sound_power.h"
#include "core/statistics.h"
#include "core/workspace.h"
#include "report/build_report.h"
#include "report/text_width.h"

namespace phonix {
namespace {

constexpr int kPositions = 19;
constexpr int kBands = 30;
constexpr int kCycles = 3;
constexpr int kSeconds = 5;

struct TLargestFile {
  TWorkspace ws;
  TLevelStatistics stats{ws};
  TSoundPower power{ws, stats};
  TData* root = nullptr;

  TLargestFile() {
    TDefault& d = ws.Defaults();
    d.BandType = btThirdOctave;
    d.BandMin = kBandIndexMin;
    d.BandCount = kBands;
    d.ChannelCount = kPositions;
    d.NeedMeasureTime = kSeconds;
    d.Cycle = kCycles;
    d.CountedTwice = "3, 7";
    root = ws.NewObject();
    root->SetTemperature(21.5);
    root->SetPressure(1008);
    root->SetHumidity(55);
    for (int row = 1; row <= 4; ++row) {
      root->SetCorrectionUsed(row, true);
      for (int band = kBandIndexMin; band <= kBandIndexMax; ++band) {
        root->SetCorrection(row, band, (band % 5) * 0.3 - 0.6);
      }
    }
    // Stored as the measurement stores them, the statistics following each reading.
    for (TData* e : ws.FileElements(root)) {
      if (e->Kind() == kindObject || !ws.CyclesOf(e).empty()) continue;
      const double base = e->Background() ? 55.0 : 70.0;
      for (int s = 0; s < e->NeedMeasureTime(); ++s) {
        for (int p = 0; p < kPositions; ++p) {
          for (int b = 0; b < kBands; ++b) e->PutLevel(p, b, base + (p + b + s) % 7 * 0.9, s);
        }
      }
      e->SetOverload(kPositions - 1, kBands - 1, true, kSeconds - 1);
    }
    CalculateSoundPower(power, root, false);
  }
};

void BM_BuildReportLargestFile(benchmark::State& state) {
  TLargestFile file;
  const TMonospaceWidth width;
  TReportSettings settings;
  settings.width = &width;
  if (!file.root->HasLwA() || !BuildReport(file.ws, file.root, false, settings)) {
    state.SkipWithError("the file has no results to report");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildReport(file.ws, file.root, false, settings));
  }
  state.counters["chars"] = static_cast<double>(file.root->ReportAutoText().size());
}
BENCHMARK(BM_BuildReportLargestFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace phonix
