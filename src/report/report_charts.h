#pragma once
// The report's chart page: the sound power per band with LwA as its own bar,
// and the level of each position against the surface mean, the directivity
// the report's DI lines state. A-only objects have the LwA bar alone.

#include <optional>

#include "core/chart_data.h"

namespace phonix {

class TData;

struct TReportCharts {
  TChartData power;
  TChartData positions;
};
// None when the object has neither a sound power nor an included position.
std::optional<TReportCharts> ReportCharts(const TData& object);

}  // namespace phonix
