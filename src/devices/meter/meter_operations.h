#pragma once
// The meter operations the sequencer, the calibration and the panel call:
// level or analyser mode, start and stop, for the maker's meters and for SVAN.
// A SVAN meter takes settings unconfirmed, so its operations queue checks on
// the set-up queue.

namespace phonix {

class TDevicePanel;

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
