#include "core/statistics.h"

#include <cmath>
#include <vector>

#include "core/detached_handlers.h"
#include "core/level_means.h"
#include "core/level_range.h"
#include "core/workspace.h"

namespace phonix {

namespace {

bool HasBands(const TData& data) {
  return data.BandType() > btLevelA;
}

// The band addresses of the measured levels: 0..BandCount-1, or -1 alone for
// A-only data.
int FirstBand(const TData& data) {
  return HasBands(data) ? 0 : -1;
}
int LastBand(const TData& data) {
  return HasBands(data) ? data.BandCount() - 1 : -1;
}

// Derived cells are written with the close-notify flag cleared, so that only
// the writes meant to announce a complete series do so.
void Write(TData& data, int p, int b, double value, int s) {
  data.SetCloseNotify(false);
  PutStatistic(data, p, b, value, s);
}

bool AnyBandIncluded(const TData& data, int p, int s) {
  for (int b = 0; b < data.BandCount(); ++b) {
    if (data.IsIncluded(p, b, s)) return true;
  }
  return false;
}

int StoredTenths(const TData& data, int p, int b, int s) {
  return static_cast<int>(std::lround(data.GetLevel(p, b, s) * 10));
}

// Mean and deviation over the samples of one position and band, from one
// pass; the deviation is taken around the mean as stored.
TSampleSums SampleStatistics(TData& data, int p, int b) {
  const TSampleSums sums = SumOverSamples(data, p, b);
  Write(data, p, b, MeanOf(sums), -1);
  Write(data, p, b, StdDevOf(sums, StoredTenths(data, p, b, -1)), -2);
  return sums;
}

// Mean and deviation over the samples of a position's band totals.
void TotalStatistics(TData& data, int p) {
  const TSampleSums sums = SampleStatistics(data, p, -1);
  if (IsNoLevel(AllMeanOf(sums))) data.SetIncluded(p, -1, false, -2);
}

// The band total of a position in one sample: the sum of its included bands,
// or of its measured bands when none is included.
void StoreBandTotal(TData& data, int p, int s) {
  double measured;
  double total = BandSumMeasured(data, p, s, measured);
  if (IsNoLevel(total) || (IsNoLevel(measured) && data.Kind() > kindObject)) total = measured;
  const bool included = !IsNoLevel(total) && AnyBandIncluded(data, p, s);
  data.SetCloseNotify(false);
  data.PutLevel(p, -1, total, s);
  if (!included) data.SetIncluded(p, -1, false, s);
}

void PositionMeansOfSample(TData& data, int s) {
  for (int b = FirstBand(data); b <= LastBand(data); ++b) {
    Write(data, -1, b, MeanOverPositions(data, b, s), s);
  }
}

// Mean over positions of the means over samples, and its deviation over samples.
void GrandBandMean(TData& data, int b) {
  Write(data, -1, b, MeanOverPositions(data, b, -1), -1);
  Write(data, -1, b, StdDevOverSamples(data, -1, b), -2);
}

void GrandTotal(TData& data) {
  data.SetCloseNotify(false);
  PutGrandTotal(data);
  Write(data, -1, -1, StdDevOverSamples(data, -1, -1), -2);
}

// Steps shared by elements and object roots: every band's statistics over
// samples and over positions.
void BandStatistics(TData& data) {
  for (int b = FirstBand(data); b <= LastBand(data); ++b) {
    for (int p = 0; p < data.ChannelCount(); ++p) SampleStatistics(data, p, b);
  }
  for (int s = 0; s < data.SampleCount(); ++s) PositionMeansOfSample(data, s);
  for (int b = FirstBand(data); b <= LastBand(data); ++b) GrandBandMean(data, b);
}

void ElementStatistics(TData& data) {
  TDetachedHandlers detached(data);
  BandStatistics(data);
  if (!HasBands(data)) return;
  for (int p = 0; p < data.ChannelCount(); ++p) TotalStatistics(data, p);
  for (int s = 0; s < data.SampleCount(); ++s) {
    Write(data, -1, -1, MeanOverPositions(data, -1, s), s);
  }
  GrandTotal(data);
}

void PositionMeans(TData& data) {
  TDetachedHandlers detached(data);
  const bool bands = HasBands(data);
  for (int s = 0; s < data.SampleCount(); ++s) {
    PositionMeansOfSample(data, s);
    if (bands) Write(data, -1, -1, MeanOverPositions(data, -1, s), s);
  }
  for (int b = FirstBand(data); b <= LastBand(data); ++b) {
    Write(data, -1, b, MeanOverPositions(data, b, -1), -1);
  }
  if (bands) {
    data.SetCloseNotify(false);
    PutGrandTotal(data);
  }
  for (int b = FirstBand(data); b <= LastBand(data); ++b) {
    Write(data, -1, b, StdDevOverSamples(data, -1, b), -2);
  }
  if (bands) Write(data, -1, -1, StdDevOverSamples(data, -1, -1), -2);
}

// Increments a counter for the life of a scope when asked to.
class TCountedScope {
 public:
  TCountedScope(int& counter, bool count) : counter_(count ? &counter : nullptr) {
    if (counter_) ++*counter_;
  }
  ~TCountedScope() {
    if (counter_) --*counter_;
  }
  TCountedScope(const TCountedScope&) = delete;
  TCountedScope& operator=(const TCountedScope&) = delete;

 private:
  int* counter_;
};

}  // namespace

void RecalcStatistics(TData& object) {
  TDetachedHandlers detached(object);
  BandStatistics(object);
  if (!HasBands(object)) return;
  const bool ts60076 = object.Standard() == ts60076_2017;
  for (int p = 0; p < object.ChannelCount(); ++p) {
    double all;
    MeanOverSamplesAll(object, p, -1, all);
    const double bandSum = BandSum(object, p, -1);
    const bool takeAll = (IsNoLevel(all) && !ts60076) || IsNoLevel(bandSum);
    Write(object, p, -1, takeAll ? all : bandSum, -1);
    Write(object, p, -1, StdDevOverSamples(object, p, -1), -2);
    if (IsNoLevel(all)) object.SetIncluded(p, -1, false, -2);
  }
  for (int s = 0; s < object.SampleCount(); ++s) {
    double all;
    MeanOverPositionsAll(object, -1, s, all);
    Write(object, -1, -1, all, s);
  }
  GrandTotal(object);
}

// A batch recomputation: the statistics are not valid meanwhile, and the wait
// window shows when asked for.
class TLevelStatistics::TBatch {
 public:
  TBatch(TLevelStatistics& owner, TWaitIndicator* indicator)
      : counted_(owner.batchDepth_, true), wait_(indicator, kRecalcWaitText) {}

 private:
  TCountedScope counted_;
  TWaitScope wait_;
};

TLevelStatistics::TLevelStatistics(TWorkspace& workspace) : workspace_(workspace) {
  workspace_.StatisticsHook = [this](TData* element, int p, int b, int s) {
    UpdateStatistics(element, p, b, s);
  };
  workspace_.GatherCycleHook = [this](TData* cycle) { GatherCycle(cycle, true); };
}

TLevelStatistics::~TLevelStatistics() {
  workspace_.StatisticsHook = nullptr;
  workspace_.GatherCycleHook = nullptr;
}

void TLevelStatistics::UpdateStatistics(TData* element, int p, int b, int s) {
  if (!element) return;
  // The update writes a dozen derived cells: one time for all of them.
  const TClockReading clock;
  if (OnUpdated) OnUpdated();
  TData& data = *element;
  const bool bands = HasBands(data);
  const bool series = data.Kind() == kindSeries;
  // The band-total update the measurement asks for once all bands of a reading
  // are stored; one nested in another (a cycle passing its total on into its
  // series) does not announce the series.
  const bool totalUpdate = bands && b == -1;
  const bool firstTotalUpdate = totalUpdate && totalUpdates_ == 0;
  TCountedScope counted(totalUpdates_, totalUpdate);

  if (totalUpdate) {
    // The statistics of the band totals of band data.
    TotalStatistics(data, p);
    Write(data, -1, -1, MeanOverPositions(data, -1, s), s);
    data.SetCloseNotify(series && firstTotalUpdate && data.Complete());
    PutGrandTotal(data);
    Write(data, -1, -1, StdDevOverSamples(data, -1, -1), -2);
  } else {
    SampleStatistics(data, p, b);
    Write(data, -1, b, MeanOverPositions(data, b, s), s);
    data.SetCloseNotify(series && !bands && data.Complete());
    PutStatistic(data, -1, b, MeanOverPositions(data, b, -1), -1);
    Write(data, -1, b, StdDevOverSamples(data, -1, b), -2);
    // A band's update ends with the position's band total of that sample. The
    // statistics of the totals are left to the band-total update: storing the
    // total raises it through a bound OnSetMeasure, and the measurement asks
    // for it once a whole spectrum is in. Doing them per band would only be
    // overwritten by it.
    if (bands) StoreBandTotal(data, p, s);
  }
  if (data.Kind() == kindCycle) PassToSeries(data, p, b);
}

void TLevelStatistics::PassToSeries(TData& cycle, int p, int b) {
  TData* series = workspace_.ParentOf(&cycle);
  if (!series) return;
  const int slot = workspace_.IndexOf(&cycle) - workspace_.IndexOf(series) - 1;
  // The range first: the write below may complete the series and compute results.
  WidenRange(*series, cycle);
  series->SetCloseNotify(false);
  PutCycleMean(cycle, *series, p, b, slot);
}

void TLevelStatistics::RecalcElementStatistics(TData* element) {
  if (!element || !element->HasData() || element->Kind() == kindObject) return;
  TBatch batch(*this, nullptr);
  ElementStatistics(*element);
}

void TLevelStatistics::GatherIntoSeries(TData& cycle, TData& series, int slot) {
  // Cells the cycle has not measured stay unmeasured in its slot, so the
  // series is not taken for complete; the others take the cycle's means.
  if (!cycle.HasData() && slot >= series.SampleCount()) return;
  {
    TDetachedHandlers detached(series);
    const bool bands = HasBands(series);
    for (int p = 0; p < series.ChannelCount(); ++p) {
      for (int b = FirstBand(series); b <= LastBand(series); ++b) {
        series.SetCloseNotify(false);
        PutCycleMean(cycle, series, p, b, slot);
      }
      if (bands) {
        series.SetCloseNotify(false);
        series.PutLevel(p, -1, cycle.GetLevel(p, -1, -1), slot);
        if (!AnyBandIncluded(series, p, slot)) series.SetIncluded(p, -1, false, slot);
      }
    }
  }
  ElementStatistics(series);
  series.CheckComplete();
}

void TLevelStatistics::GatherCycle(TData* cycle, bool showWait) {
  if (!cycle || cycle->ReadOnly() || cycle->Kind() != kindCycle) return;
  TData* series = workspace_.ParentOf(cycle);
  if (!series) return;
  TBatch batch(*this, showWait ? WaitIndicator : nullptr);
  const int slot = workspace_.IndexOf(cycle) - workspace_.IndexOf(series) - 1;
  GatherIntoSeries(*cycle, *series, slot);

  TData* root = workspace_.RootOf(cycle);
  const std::vector<TData*> allSeries = workspace_.SeriesOf(cycle);
  if (root && allSeries.size() > 1 && allSeries[1] == series) {
    for (int p = 0; p < series->ChannelCount(); ++p) {
      for (int b = -1; b < series->BandCount(); ++b) {
        const bool included = series->IsIncluded(p, b, slot);
        if (root->IsIncluded(p, b, slot) != included) root->SetIncluded(p, b, included, slot);
      }
    }
  }
  RecalcResultsIfComplete(cycle);
  if (workspace_.OnElementDataChanged) workspace_.OnElementDataChanged(series);
}

void TLevelStatistics::RecalcFileStatistics(TData* root) {
  if (!root) return;
  {
    TBatch batch(*this, WaitIndicator);
    for (TData* series : workspace_.SeriesOf(root)) {
      const std::vector<TData*> cycles = workspace_.CyclesOf(series);
      if (cycles.empty()) {
        RecalcElementStatistics(series);
        continue;
      }
      // The series' samples are its cycles' means: they follow the cycles.
      for (std::size_t i = 0; i < cycles.size(); ++i) {
        RecalcElementStatistics(cycles[i]);
        if (!series->ReadOnly()) GatherIntoSeries(*cycles[i], *series, static_cast<int>(i));
      }
    }
    RecalcResultsIfComplete(root);
  }
  if (workspace_.OnElementDataChanged) workspace_.OnElementDataChanged(root);
}

void TLevelStatistics::RecalcPositionMeans(TData* root) {
  if (!root) return;
  {
    TBatch batch(*this, nullptr);
    for (TData* series : workspace_.SeriesOf(root)) {
      for (TData* cycle : workspace_.CyclesOf(series)) PositionMeans(*cycle);
      PositionMeans(*series);
    }
    RecalcResultsIfComplete(root);
  }
  if (workspace_.OnElementDataChanged) workspace_.OnElementDataChanged(root);
}

void TLevelStatistics::RecalcElementPositionMeans(TData* element) {
  if (!element) return;
  TBatch batch(*this, nullptr);
  PositionMeans(*element);
}

void TLevelStatistics::RecalcResultsIfComplete(TData* element) {
  if (ResultsIfCompleteHook) ResultsIfCompleteHook(element);
}

}  // namespace phonix
