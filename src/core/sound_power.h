#pragma once
// The sound power computation: the background correction K1, the corrected
// position levels of the object root (one sample per cycle), the sound power
// level per band and in total, and for an RSS pattern the difference between
// the measured and the calibrated sound power.

#include <functional>
#include <optional>
#include <vector>

#include "core/tdata.h"

namespace phonix {

class TLevelStatistics;
class TWorkspace;

// K1 = -10·lg(1 - 10^(-dL/10)) for dLbkgMin <= dL <= dLbkgMax, 0 above
// dLbkgMax, the standard's fixed value below dLbkgMin; nullopt (invalid) when
// the object is not above the background (dL <= 0).
std::optional<double> BackgroundCorrection(double dL, double dLbkgMin, double dLbkgMax,
                                           double fixedK1);
// Lw = Lp + 10·lg(S); nullopt when the area gives no finite result.
std::optional<double> SoundPowerLevel(double lp, double area);

class TSoundPower {
 public:
  // Becomes the workspace's results and clear-results hooks and the
  // statistics' results hook.
  TSoundPower(TWorkspace& workspace, TLevelStatistics& statistics);
  ~TSoundPower();
  TSoundPower(const TSoundPower&) = delete;
  TSoundPower& operator=(const TSoundPower&) = delete;

  // After the results of an object were computed or cleared: the report's
  // automatic text and the views that show corrections or results follow.
  TNotifyEvent OnResultsChanged;
  // Each computation of an object's results (the service mode counts them).
  std::function<void()> OnComputed;

  // Set by the measurement view while it changes many Included flags at once:
  // the results wait for its last change.
  bool InclusionBulkChange = false;

  // The handler of every element's OnCloseResAver: nothing for a cycle; for a
  // series K1 and the results, for a root the results, once every series of
  // the file (and every cycle of a series with several) is complete.
  void RecalcResults(TData* element);
  void ComputeK1(TData& object, TData& background1, TData& objectSeries, TData* background2);
  void ComputeResults(TData& object, TData& objectSeries);
  // The results of the element's object.
  void ClearResults(TData* element);
  // RecalcResults on the element's series (a root's first series, a cycle's
  // parent) when that series is complete.
  void RecalcResultsIfComplete(TData* element);

  // The series of the element's file in order (background, object series,
  // for ts60076_2017 the second background); empty when one is missing.
  std::vector<TData*> MeasurementSeries(const TData* element) const;
  // Complete, and so is every cycle of it.
  bool SeriesComplete(const TData& series) const;
  TWorkspace& Workspace() const { return workspace_; }

 private:
  void AnnounceResults(TData& object);

  TWorkspace& workspace_;
  TLevelStatistics& statistics_;
};

}  // namespace phonix
