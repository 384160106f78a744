/*
 * Range questions and defaults are answered by the driver that MeterDriver gives for the type. A
 * reset builds a fresh state, copies over what must survive, lets the driver add its defaults and
 * replaces the old state last, so a field not named here falls back to its initial value.
 */
#include "devices/meter/meter_state.h"

#include <algorithm>

#include "devices/meter/meter_driver.h"

namespace phonix {

std::array<uint8_t, 8> TMeterState::Qlm5RequestedBlock() const {
  return {static_cast<uint8_t>(requestedMode), static_cast<uint8_t>(requestedRange), requestedParam4,
          requestedParam5, 0, requestedTimeBlock[0], requestedTimeBlock[1], requestedTimeBlock[2]};
}

float RangeTop(TMeterType type, int mode, int range) {
  return MeterDriver(type).RangeTop(mode, range);
}

int RangeCount(TMeterType type) {
  return MeterDriver(type).RangeCount();
}

void ResetMeterState(TMeterState& state, TMeterType type, int bandType) {
  TMeterState fresh;
  fresh.linkOK = state.linkOK;  // a property of the link, not of the meter
  fresh.requestedByUser = state.requestedByUser;
  fresh.optionsRead = state.optionsRead;
  fresh.options = state.options;
  // Without identification, forcing and shouldMeasure start from false like the rest.
  if (state.identified) {
    fresh.identified = true;
    fresh.infoText = state.infoText;
    fresh.versionText = state.versionText;
    fresh.versionNumber = state.versionNumber;
    fresh.forcing = state.forcing;
    fresh.shouldMeasure = state.shouldMeasure;
  }
  fresh.rangeCount = RangeCount(type);
  // Runs after the copying, so what the driver sets here wins over the values kept above.
  MeterDriver(type).SetDefaults(fresh, bandType);
  state = fresh;
}

void SetMakerMeterDefaults(TMeterState& fresh, int bandType,
                           const std::array<int, 3>& dynamicRange) {
  // A bandType of 5 becomes 2 and gives bands -16 to 12, 29 in all.
  const int a = std::clamp(bandType, 0, 2);
  fresh.svanBandMode = a == mmThirdOctave ? 4 : 3;
  fresh.lowestBand = a == mmThirdOctave ? -16 : -15;
  fresh.highestBand = a == mmThirdOctave ? 12 : 9;
  fresh.svanParamE = 3;
  fresh.dynamicRange = dynamicRange;
  fresh.requestedMode = a;
  fresh.requestedRange = 3;
  fresh.requestedParam4 = 1;
  fresh.requestedParam5 = 0;
  fresh.requestedTimeBlock = {59, 59, 99};
  fresh.lastElapsed = -1;
  fresh.forcing = true;
}

}  // namespace phonix
