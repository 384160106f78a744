#pragma once
// The service mode's time test: how long storing one reading with its
// statistics takes for every band of an element's layout. It runs on a
// scratch element of the same layout with the same handlers, so the user's
// data, its modified flag and its change time stay untouched.

#include <functional>
#include <string>

#include "core/tdata.h"

namespace phonix {

struct TTimeTestResult {
  bool ran = false;
  int cells = 0;
  double seconds = 0;
  std::string text;  // the result, or the refusal
  std::string caption;
};

// measuring / calibrating: a run or a calibration is active. onSetMeasure:
// the statistics handler the element's cells would run.
TTimeTestResult RunTimeTest(const TData& element, bool measuring, bool calibrating,
                            const TNotifySetMeasure& onSetMeasure);

}  // namespace phonix
