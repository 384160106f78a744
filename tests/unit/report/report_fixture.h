#pragma once
// Objects measured with the core's fixture and their reports built at fixed
// times and with a monospace font, so that whole texts can be compared.

#include <string>
#include <vector>

#include "core/date_time.h"
#include "power_fixture.h"
#include "report/build_report.h"
#include "report/text_width.h"

namespace phonix::test {

inline TDayCount At(int day, int hour, int minute, int second = 0) {
  return EncodeDays({2026, 12, day, hour, minute, second, 0});
}

// Lines joined by "\r\n"; an empty last line ends the text with a break.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

class ReportFixture : public PowerFixture {
 protected:
  TMonospaceWidth monospace;
  TReportSettings settings{&monospace, "/dane/Wzorce RSS.dat", [] { return At(15, 8, 0); }, {}};

  // Every element of the file started at 9:30 and later, the object changed last at 11:05:30.
  void FixTimes(TData* root) {
    int minute = 40;
    for (TData* element : ws.FileElements(root)) {
      element->LoadTimes(At(14, 9, minute), At(14, 10, minute));
      minute += 1;
    }
    ws.SeriesOf(root).front()->LoadTimes(At(14, 9, 30, 5), At(14, 9, 35));
    root->LoadTimes(At(14, 10, 0), At(14, 11, 5, 30));
  }

  std::string Report(TData* root) {
    FixTimes(root);
    root->SetReportAutoText("");
    EXPECT_TRUE(BuildReport(ws, root, false, settings));
    return root->ReportAutoText();
  }
};

}  // namespace phonix::test
