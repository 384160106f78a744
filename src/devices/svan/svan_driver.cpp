/*
 * Supplies the request bytes, range tops and starting values for a meter set by text. Identifying
 * and polling both read the settings, so one kind of reply serves both.
 */
#include "devices/svan/svan_driver.h"

#include <algorithm>
#include <cmath>

#include "devices/meter/meter_state.h"
#include "devices/svan/svan_commands.h"
#include "devices/wait/port_search.h"

namespace phonix {

int TSvanDriver::SearchKind() const {
  return skSvan;
}
TBytes TSvanDriver::IdentifyFrame() const {
  return SvanBytes(kSvanReadSettings);
}
TBytes TSvanDriver::PollFrame() const {
  return SvanBytes(kSvanReadSettings);
}

float TSvanDriver::RangeTop(int /*mode*/, int range) const {
  static constexpr float kTops[4] = {80, 100, 120, 140};
  // Range 0 gives the first top and range 5 the last.
  return kTops[std::clamp(range - 1, 0, 3)];  // SVAN ranges count from 1
}

void TSvanDriver::SetDefaults(TMeterState& fresh, int /*bandType*/) const {
  fresh.requestedByUser = 0;
  fresh.svanBandMode = 3;
  fresh.svanParamE = 3;
  fresh.dynamicRange = {70, 70, 70};
  fresh.lowestBand = -28;
  fresh.highestBand = 13;
}

// Its "no value" word as it reaches the level reading.
bool TSvanDriver::NoValueLevel(double level) const {
  // The level decoder divides the word by 20, so 65535 arrives as 3276.75. Multiplying back and
  // rounding recovers the word despite floating-point error.
  return std::lround(level * 20) == 65535;
}

bool TSvanDriver::SpectrumInOctaves(const TMeterState& state, int /*mode*/) const {
  // The band width follows the band mode in the state, not the mode passed in.
  return state.svanBandMode == 3;
}

}  // namespace phonix
