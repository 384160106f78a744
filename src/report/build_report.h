#pragma once
// "Generuj raport" and the automatic rebuild after every computation of the
// results: the conditions, the messages, the series of the object and the
// automatic text put into the object.

#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/tdata.h"
#include "core/uncertainty.h"

namespace phonix {

class TTextWidth;
class TWorkspace;
struct TReportSeries;

struct TReportSettings {
  // The user text's font; null measures as a monospace font.
  const TTextWidth* width = nullptr;
  // The full path of the RSS pattern file, named for a pattern.
  std::string patternFile;
  // The date of the title line.
  std::function<TDayCount()> today = NowDays;
  // Shortens the object's name for a message to half the screen width, less
  // the width of `before`; unset leaves the name whole.
  std::function<std::string(const std::string& name, const std::string& before)> shortenName;
  // σR0 per standard as the lab set it at the time of the build; unset gives the defaults.
  std::function<TSigmaR0()> sigmaR0;
};

// What "Generuj raport" says about an object whose measurements are not finished.
std::string NotCompleteMessage(const std::string& name);

// The series after the object in the workspace: the background, the object
// with background and for ts60076_2017 the second background. False when the
// list ends before all of them are found.
bool FindReportSeries(const TWorkspace& workspace, const TData& object, TReportSeries& series);

// Builds the automatic text of the object (a root). Nothing happens for a
// read-only object or one without results; interactive asks first (and says
// when the object is not complete). True when the text was replaced.
bool BuildReport(const TWorkspace& workspace, TData* object, bool interactive,
                 const TReportSettings& settings);

// The handler for TSoundPower::OnResultsChanged and TFileCommands::
// RefreshReportHook: rebuilds the report of the object whose results
// changed, without questions. The workspace must outlive it; the settings are copied.
TNotifyEvent ReportRefresher(const TWorkspace& workspace, const TReportSettings& settings);

}  // namespace phonix
