/*
 * Supplies the QLM-5 side of the common meter driver: the frame methods pass their arguments
 * straight to the Qlm5 frame builders and return the bytes, leaving the sending to the caller. The
 * other methods give range limits, starting defaults and the scale of band words.
 */
#include "devices/qlm5/qlm5_driver.h"

#include <algorithm>

#include "core/tdata.h"
#include "devices/meter/meter_state.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/wait/port_search.h"

namespace phonix {

int TQlm5Driver::SearchKind() const {
  return skQlm5;
}
TBytes TQlm5Driver::IdentifyFrame() const {
  return Qlm5IdentifyFrame();
}
TBytes TQlm5Driver::ReadConfigFrame() const {
  return Qlm5ReadConfigFrame();
}
TBytes TQlm5Driver::PollFrame() const {
  return Qlm5PollFrame();
}
TBytes TQlm5Driver::ModeFrame(int mode) const {
  return Qlm5SetModeFrame(mode);
}
TBytes TQlm5Driver::RangeFrame(uint8_t range) const {
  return Qlm5SetRangeFrame(range);
}
TBytes TQlm5Driver::StartStopFrame(bool run) const {
  return Qlm5StartStopFrame(run);
}

float TQlm5Driver::RangeTop(int mode, int range) const {
  // Rows: level, analyser, mode 3.
  static constexpr float kTops[3][4] = {
      {95, 95, 115, 135}, {75, 95, 115, 135}, {105, 105, 125, 145}};
  mode = std::clamp(mode, 0, kMeterModeOther);
  // Level and mode 3 begin at range 1, so column 0 of their rows repeats column 1. A range above 3
  // reads the last column, 135 for level.
  const int row = mode == mmLevel ? 0 : mode == kMeterModeOther ? 2 : 1;
  return kTops[row][std::clamp(range, 0, 3)];
}

// The lowest range is the analyser's only.
int TQlm5Driver::FirstRange(int mode) const {
  return mode == mmLevel || mode == kMeterModeOther ? 1 : 0;
}

void TQlm5Driver::SetDefaults(TMeterState& fresh, int bandType) const {
  SetMakerMeterDefaults(fresh, bandType, {80, 70, 70});
}

double TQlm5Driver::BandWordLevel(uint16_t word) const {
  // Without this test the 0xFFFF filler would pass as 6553.5 dB; a real word such as 745 gives
  // 74.5.
  return word == kQlm5NoValue ? kNoLevel : word / 10.0;
}

TSpectrumBarStyle TQlm5Driver::SpectrumBars() const {
  return {.equalShares = true};
}

}  // namespace phonix
