#pragma once
// Replies of the QLM-5: identification, options, refusals and the status
// reply, which carries the settings (corrected one request at a time until
// they are the requested ones) and, while the meter measures, the results.

#include <QString>
#include <string>

#include "devices/bus/bus_frame.h"
#include "devices/links/link_events.h"
#include "devices/qlm5/qlm5_commands.h"

namespace phonix {

class TDevicePanel;

class TQlm5Replies {
 public:
  explicit TQlm5Replies(TDevicePanel& panel) : panel_(panel) {}

  void Handle(const TReceive& frame);

  // The warning about old firmware, shown once per program run.
  static QString VersionWarning(const std::string& versionText, bool waitShowing);

 private:
  void Identification(std::span<const uint8_t> frame);
  // The correction request to send, empty when the settings are right.
  TBytes Status(const TQlm5Status& status, std::span<const uint8_t> frame);
  void ShowResult(const TQlm5Status& status, std::span<const uint8_t> frame);
  void ShowIndicators(const TQlm5Status& status, bool match);
  void NextRequest(uint8_t reply, const TBytes& correction);

  TDevicePanel& panel_;
  bool ready_ = false;  // the last status showed the requested settings
  bool warned_ = false;
};

}  // namespace phonix
