#pragma once
// The automatic text of the report: the object, the conditions, the
// corrections, the checks of the standard and the sound power, block by
// block, with the verdicts of the checks in one column.

#include <optional>
#include <string>

#include "core/date_time.h"
#include "core/uncertainty.h"
#include "report/report_checks.h"

namespace phonix {

class TTextWidth;

struct TReportStyle {
  const TTextWidth& width;  // the user text's font with the standard tab stops
  TDayCount today = 0;      // the date of the title line
  std::string patternFile;  // the full path of the RSS pattern file
  TSigmaR0 sigmaR0;         // the lab's reproducibility per standard
};

// The text, lines joined by "\r\n"; none for ts60076_2017 when a series
// lacks an included grand mean.
std::optional<std::string> ReportAutoText(const TWorkspace& workspace, const TData& object,
                                          const TReportSeries& series, const TReportStyle& style);

}  // namespace phonix
