#pragma once
// The meter operations the sequencer, the calibration and the panel call:
// level or analyser mode, start and stop, for the maker's meters and for SVAN.
// A SVAN meter takes settings unconfirmed, so its operations queue checks on
// the set-up queue.

#include <string>

#include "devices/meter/meter_type.h"

namespace phonix {

class TDevicePanel;

// The options offer the mode of a band type (0 level, always offered).
bool OffersBandType(const TAnalyserOptions& options, int bandType);

// Why a run stops or does not start: the meter cannot be set to the mode of
// the element's band type.
std::string MeterModeRefusal(const std::string& elementName, int bandType);

class TMeterOperations {
 public:
  static constexpr int kSvanModeSleepMs = 1000;

  explicit TMeterOperations(TDevicePanel& panel) : panel_(panel) {}

  void MeterSetLevelMode();
  void MeterSetAnalyserMode(int bandType);
  void MeterApplyMode();
  void MeterStart();
  void MeterStop();

 private:
  bool SvanStatusNoAnswer() const;
  void SvanChangeMode(bool analyser);
  void QlmSetMode(int requestedByUser, int mode);

  TDevicePanel& panel_;
};

}  // namespace phonix
