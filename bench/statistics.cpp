// Level statistics and sound power on the largest layouts the store holds:
// 30 one-third-octave bands, 19 positions for 67 s (or 1 position for 701 s).
#include "core/statistics.h"

#include <benchmark/benchmark.h>

#include "core/sound_power.h"
#include "core/workspace.h"

namespace phonix {
namespace {

constexpr int kBands = 30;

// The longest measurement a layout allows (as the measurement settings compute it).
int MaxSeconds(int positions) {
  return 43690 / (positions + 1) / (kBands + 1) - 3;
}

struct TFile {
  TWorkspace ws;
  TLevelStatistics stats{ws};
  TSoundPower power{ws, stats};
  TData* root = nullptr;

  TFile(int positions, int cycles) {
    TDefault& d = ws.Defaults();
    d.BandType = btThirdOctave;
    d.BandMin = kBandIndexMin;
    d.BandCount = kBands;
    d.ChannelCount = positions;
    d.NeedMeasureTime = MaxSeconds(positions);
    d.Cycle = cycles;
    root = ws.NewObject();
    // Every reading stored without the events, then the whole file computed once.
    for (TData* e : ws.FileElements(root)) {
      if (e->Kind() == kindObject || !ws.CyclesOf(e).empty()) continue;
      TNotifySetMeasure handler = std::exchange(e->OnSetMeasure, nullptr);
      const double base = e->Background() ? 40.0 : 70.0;
      for (int s = 0; s < e->NeedMeasureTime(); ++s) {
        for (int p = 0; p < positions; ++p) {
          for (int b = 0; b < kBands; ++b) e->PutLevel(p, b, base + (p + b + s) % 7 * 0.3, s);
        }
      }
      e->OnSetMeasure = handler;
    }
    stats.RecalcFileStatistics(root);
  }
};

// One spectrum stored as the measurement stores it: every band with its
// update, then the update of the band totals, all on one reading of the clock.
void BM_UpdateStatisticsOneReading(benchmark::State& state) {
  const int positions = static_cast<int>(state.range(0));
  TFile file(positions, 1);
  TData& series = *file.ws.SeriesOf(file.root)[1];
  const int p = positions - 1, s = series.NeedMeasureTime() - 1;
  TNotifySetMeasure handler = std::exchange(series.OnSetMeasure, nullptr);
  // One cell short of complete, as during a measurement: no results computed.
  // The cell is one the readings below never write, with a single position too.
  series.PutLevel(0, 0, kNoLevel, 0);
  for (auto _ : state) {
    const TClockReading clock;
    for (int b = 0; b < kBands; ++b) {
      series.PutLevel(p, b, 71.0, s);
      file.stats.UpdateStatistics(&series, p, b, s);
    }
    file.stats.UpdateStatistics(&series, p, -1, s);
  }
  series.OnSetMeasure = handler;
  state.counters["samples"] = series.SampleCount();
  state.counters["bytes"] = static_cast<double>(series.Store().Size());
}
BENCHMARK(BM_UpdateStatisticsOneReading)->Arg(19)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole file of 19 positions with 3 cycles, every element at the store limit:
// the statistics of every element, then K1 and the sound power.
void BM_RecalcFileStatistics(benchmark::State& state) {
  TFile file(19, 3);
  for (auto _ : state) file.stats.RecalcFileStatistics(file.root);
  benchmark::DoNotOptimize(file.root->GetLwA());
}
BENCHMARK(BM_RecalcFileStatistics)->Unit(benchmark::kMillisecond);

void BM_RecalcResults(benchmark::State& state) {
  TFile file(19, 3);
  TData* objectSeries = file.ws.SeriesOf(file.root)[1];
  for (auto _ : state) file.power.RecalcResults(objectSeries);
  benchmark::DoNotOptimize(file.root->GetLwA());
}
BENCHMARK(BM_RecalcResults)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace phonix
