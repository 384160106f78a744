/*
 * Builds the frames and supplies the fixed values for one meter type, mostly by forwarding to the
 * Qlm9 command functions. RequestMode stores the targets that the reply handling later compares
 * with what the meter reports.
 */
#include "devices/qlm9/qlm9_driver.h"

#include <algorithm>

#include "devices/meter/meter_state.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/wait/port_search.h"

namespace phonix {

int TQlm9Driver::SearchKind() const {
  return skQlm9;
}
TBytes TQlm9Driver::IdentifyFrame() const {
  return Qlm9IdentifyFrame();
}
TBytes TQlm9Driver::PollFrame() const {
  return Qlm9PollFrame();
}
TBytes TQlm9Driver::ModeFrame(int mode) const {
  return Qlm9SetModeFrame(mode);
}
TBytes TQlm9Driver::RangeFrame(uint8_t range) const {
  return Qlm9WriteRangeFrame(range);
}
TBytes TQlm9Driver::StartStopFrame(bool run) const {
  return Qlm9StartStopFrame(run);
}

// Sets targets and sends nothing. The level filter 16 is the form Parameters gives a raw value of
// 0x0100: low digit 0 plus 16 times 1.
void TQlm9Driver::RequestMode(TMeterState& state, int mode) const {
  state.requestedFilter = mode == mmLevel ? 16 : 0;
  state.requestedTime = 3599999;
}

float TQlm9Driver::RangeTop(int /*mode*/, int range) const {
  static constexpr float kTops[4] = {100, 140, 140, 140};
  // The clamp keeps the index inside the table, so range 7 reads the last entry.
  return kTops[std::clamp(range, 0, 3)];
}

void TQlm9Driver::SetDefaults(TMeterState& fresh, int bandType) const {
  SetMakerMeterDefaults(fresh, bandType, {95, 95, 95});
}

// The word is signed, so 0xFFFF is decoded as -1 and not as 65535. The overload mark of the
// decoded level is dropped here.
double TQlm9Driver::BandWordLevel(uint16_t word) const {
  return DecodeQlm9Level(static_cast<int16_t>(word)).level;
}

}  // namespace phonix
