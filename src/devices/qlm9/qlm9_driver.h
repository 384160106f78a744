/*
 * Describes one meter type to code that works through TMeterDriver. The inline overrides answer
 * with constants, while the frames and level decoding are implemented out of line.
 */
#pragma once
// The QLM-9 on its serial port.

#include "devices/meter/meter_driver.h"

namespace phonix {

class TQlm9Driver : public TMeterDriver {
 public:
  TMeterType Type() const override { return mtQlm9; }
  std::string_view Word() const override { return "qlm9"; }
  TLineChoice LineChoice() const override { return lcLineSettings; }
  int SearchKind() const override;
  TBytes IdentifyFrame() const override;
  TBytes PollFrame() const override;
  TBytes ModeFrame(int mode) const override;
  TBytes RangeFrame(uint8_t range) const override;
  TBytes StartStopFrame(bool run) const override;
  // It answers the identify request whatever its state.
  TBytes SearchProbeFrame() const override { return IdentifyFrame(); }
  void RequestMode(TMeterState& state, int mode) const override;
  // Polling goes on after a silence, which matters because this meter speaks only when asked.
  bool PolledAfterSilence() const override { return true; }
  float RangeTop(int mode, int range) const override;
  // The count must agree with FirstRange and LastRange, here 0 and 1, although RangeTop has a
  // table of four entries.
  int RangeCount() const override { return 2; }
  int FirstRange(int /*mode*/) const override { return 0; }
  int LastRange(int /*mode*/) const override { return 1; }
  void SetDefaults(TMeterState& fresh, int bandType) const override;
  double BandWordLevel(uint16_t word) const override;
  TSpectrumBarStyle SpectrumBars() const override { return {.octaveWidth = 5, .octaveGap = 4}; }
};

}  // namespace phonix
