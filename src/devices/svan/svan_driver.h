/*
 * Describes a meter type whose settings go through a text queue instead of mode and range frames.
 * Its ranges count from 1, and its analyser options are fixed here, not read from the meter.
 */
#pragma once
// The SVAN 912E on its serial port, set by text commands.

#include "devices/meter/meter_driver.h"

namespace phonix {

class TSvanDriver : public TMeterDriver {
 public:
  TMeterType Type() const override { return mtSvan; }
  std::string_view Word() const override { return "svan"; }
  TLineChoice LineChoice() const override { return lcBaudRate; }
  int SearchKind() const override;
  int MonitorFrameFormat() const override { return 1; }
  bool ReturnsAfterDisconnect() const override { return true; }
  TBytes IdentifyFrame() const override;
  TBytes PollFrame() const override;
  bool QueuedTextSettings() const override { return true; }
  float RangeTop(int mode, int range) const override;
  // Must agree with FirstRange and LastRange and with the four tops in RangeTop.
  int RangeCount() const override { return 4; }
  int FirstRange(int /*mode*/) const override { return 1; }
  int LastRange(int /*mode*/) const override { return 4; }
  std::optional<TAnalyserOptions> FixedOptions() const override {
    return TAnalyserOptions{true, true};
  }
  void SetDefaults(TMeterState& fresh, int bandType) const override;
  // Band words are in tenths, so 605 is 60.5; the separate level message uses twentieths instead.
  double BandWordLevel(uint16_t word) const override { return word / 10.0; }
  // Two bytes make a word and the last word is the total, so 20 bytes hold 20 / 2 - 1 = 9 bands.
  std::optional<int> SpectrumWordCount(int byteCount) const override { return byteCount / 2 - 1; }
  bool NoValueLevel(double level) const override;
  bool SpectrumInOctaves(const TMeterState& state, int mode) const override;
  TSpectrumBarStyle SpectrumBars() const override { return {.overTopHidden = true}; }
};

}  // namespace phonix
