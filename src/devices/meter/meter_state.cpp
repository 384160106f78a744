#include "devices/meter/meter_state.h"

#include <algorithm>

namespace phonix {
namespace {

// Rows: QLM-5 level, QLM-5 analyser, QLM-5 mode 3, QLM-9, SVAN.
constexpr float kRangeTops[5][4] = {
    {95, 95, 115, 135}, {75, 95, 115, 135}, {105, 105, 125, 145}, {100, 140, 140, 140}, {80, 100, 120, 140}};

}  // namespace

std::array<uint8_t, 8> TMeterState::Qlm5RequestedBlock() const {
  return {static_cast<uint8_t>(requestedMode), static_cast<uint8_t>(requestedRange), requestedParam4,
          requestedParam5, 0, requestedTimeBlock[0], requestedTimeBlock[1], requestedTimeBlock[2]};
}

float RangeTop(TMeterType type, int mode, int range) {
  mode = std::clamp(mode, 0, kMeterModeOther);
  if (type == mtSvan) --range;  // SVAN ranges count from 1
  range = std::clamp(range, 0, 3);
  int row = 0;
  if (type == mtSvan) {
    row = 4;
  } else if (type == mtQlm9) {
    row = 3;
  } else {
    row = mode == mmLevel ? 0 : mode == kMeterModeOther ? 2 : 1;
  }
  return kRangeTops[row][range];
}

int RangeCount(TMeterType type) {
  switch (type) {
    case mtQlm9: return 2;
    case mtSvan: return 4;
    default: return 3;
  }
}

void ResetMeterState(TMeterState& state, TMeterType type, int bandType) {
  TMeterState fresh;
  fresh.linkOK = state.linkOK;  // a property of the link, not of the meter
  fresh.requestedByUser = state.requestedByUser;
  fresh.optionsRead = state.optionsRead;
  fresh.options = state.options;
  if (state.identified) {
    fresh.identified = true;
    fresh.infoText = state.infoText;
    fresh.versionText = state.versionText;
    fresh.versionNumber = state.versionNumber;
    fresh.forcing = state.forcing;
    fresh.shouldMeasure = state.shouldMeasure;
  }
  fresh.rangeCount = RangeCount(type);
  if (type == mtSvan) {
    fresh.requestedByUser = 0;
    fresh.svanBandMode = 3;
    fresh.svanParamE = 3;
    fresh.dynamicRange = {70, 70, 70};
    fresh.lowestBand = -28;
    fresh.highestBand = 13;
    state = fresh;
    return;
  }
  const int a = std::clamp(bandType, 0, 2);
  fresh.svanBandMode = a == mmThirdOctave ? 4 : 3;
  fresh.lowestBand = a == mmThirdOctave ? -16 : -15;
  fresh.highestBand = a == mmThirdOctave ? 12 : 9;
  fresh.svanParamE = 3;
  fresh.dynamicRange = type == mtQlm9 ? std::array<int, 3>{95, 95, 95} : std::array<int, 3>{80, 70, 70};
  fresh.requestedMode = a;
  fresh.requestedRange = 3;
  fresh.requestedParam4 = 1;
  fresh.requestedParam5 = 0;
  fresh.requestedTimeBlock = {59, 59, 99};
  fresh.lastElapsed = -1;
  fresh.forcing = true;
  state = fresh;
}

}  // namespace phonix
