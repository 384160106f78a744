#pragma once
// Keeps the derived cells of the level stores up to date: means and
// deviations over samples, means over positions, band totals and the grand
// mean, per reading and in batch recomputations, and gathers the means of the
// cycles into their series.

#include <functional>

#include "core/tdata.h"
#include "core/wait_indicator.h"

namespace phonix {

class TWorkspace;

// The object root's statistics over its corrected position levels (one
// sample per cycle), once the sound power computation has filled them.
void RecalcStatistics(TData& object);

class TLevelStatistics {
 public:
  // Becomes the workspace's statistics and gather-cycle hooks.
  explicit TLevelStatistics(TWorkspace& workspace);
  ~TLevelStatistics();
  TLevelStatistics(const TLevelStatistics&) = delete;
  TLevelStatistics& operator=(const TLevelStatistics&) = delete;

  // Shown by the batch recomputations of a file; may be null.
  TWaitIndicator* WaitIndicator = nullptr;
  // The results of the element's object when its series are complete
  // (filled by the sound power computation).
  TNotifyEvent ResultsIfCompleteHook;
  // Each update after a single reading (the service mode counts them).
  std::function<void()> OnUpdated;

  // The handler of every element's OnSetMeasure: the cells that depend on
  // (p, b, s) only, so a reading costs one position, band and sample plus the
  // means over positions. A cycle passes its mean on into its series.
  void UpdateStatistics(TData* element, int p, int b, int s);
  // Every derived cell of a series or cycle from its samples.
  void RecalcElementStatistics(TData* element);
  // Every series and cycle of the root's file, then the results.
  void RecalcFileStatistics(TData* root);
  // The means over positions of every series and cycle of the file (after
  // the positions counted twice or the single background position changed),
  // then the results.
  void RecalcPositionMeans(TData* root);
  // The means over positions of one element, for every sample, with their
  // mean and deviation over samples (after positions of it were erased).
  void RecalcElementPositionMeans(TData* element);
  // The cycle's means and Included flags into its slot of the series (and
  // the flags into the object), then the results.
  void GatherCycle(TData* cycle, bool showWait);

  // False while a batch recomputation runs: the views read it when they redraw.
  bool StatisticsValid() const { return batchDepth_ == 0; }

 private:
  class TBatch;

  void PassToSeries(TData& cycle, int p, int b);
  void GatherIntoSeries(TData& cycle, TData& series, int slot);
  void RecalcResultsIfComplete(TData* element);

  TWorkspace& workspace_;
  int batchDepth_ = 0;
  int totalUpdates_ = 0;  // band-total updates of band data in progress
};

}  // namespace phonix
