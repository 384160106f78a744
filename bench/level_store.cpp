// Storing readings in the level store of the largest usual layout:
// 19 positions, 30 one-third-octave bands.
#include <benchmark/benchmark.h>

#include "core/tdata.h"

namespace phonix {
namespace {

constexpr int kPositions = 19;
constexpr int kBands = 30;

void MakeLayout(TData& data) {
  data.SetLayout(btThirdOctave, kBands, 60, 1, kPositions, kBandIndexMin);
}

// One reading that opens a new sample: the growth plus 30 band levels.
void BM_ReadingWithNewSample(benchmark::State& state) {
  TData data(kindSeries);
  MakeLayout(data);
  int calls = 0;
  data.OnSetMeasure = [&calls](TData*, int, int, int) { ++calls; };
  for (auto _ : state) {
    const TClockReading clock;  // as the measurement stores a spectrum
    const int sample = data.SampleCount();
    for (int band = 0; band < kBands; ++band) data.PutLevel(0, band, 60.0 + band * 0.1, sample);
    if (data.SampleCount() == sample) {  // full: start again outside the timing
      state.PauseTiming();
      data.ClearMeasurements();
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(calls);
  state.counters["bytes"] = static_cast<double>(data.Store().Size());
}
BENCHMARK(BM_ReadingWithNewSample);

// One reading of a later position into samples that exist already.
void BM_ReadingIntoExistingSample(benchmark::State& state) {
  TData data(kindSeries);
  MakeLayout(data);
  for (int s = 0; s < 60; ++s) data.AppendSample();
  int position = 0, sample = 0;
  for (auto _ : state) {
    const TClockReading clock;
    for (int band = 0; band < kBands; ++band) data.PutLevel(position, band, 70.0, sample);
    if (++sample == 60) {
      sample = 0;
      position = (position + 1) % kPositions;
    }
  }
  benchmark::DoNotOptimize(data.MeasuredCount());
}
BENCHMARK(BM_ReadingIntoExistingSample);

// Growing an empty store sample by sample until it is full.
void BM_GrowStoreToLimit(benchmark::State& state) {
  TData data(kindSeries);
  MakeLayout(data);
  int samples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data.ClearMeasurements();
    state.ResumeTiming();
    while (data.AppendSample()) {
    }
    samples = data.SampleCount();
  }
  state.counters["samples"] = samples;
}
BENCHMARK(BM_GrowStoreToLimit);

}  // namespace
}  // namespace phonix
