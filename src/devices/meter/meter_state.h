#pragma once
// What the program knows about the connected multiplexer and meter, and what
// it wants of them. The reply handlers update it from every reply; the meter
// operations and the result decision read it.

#include <array>
#include <cstdint>
#include <string>

#include "devices/meter/meter_type.h"
#include "devices/svan/svan_commands.h"

namespace phonix {

constexpr int kMeterModeUnknown = 255;
constexpr int kMeterModeOther = 3;

struct TMultiplexerState {
  bool linkOK = false;  // last status 0, or service mode
  bool infoReceived = false;
  bool channelKnown = false;
  std::string infoText;  // identification lines joined by "\r\n"
  int calibrationMode = 0;
  int targetChannel = -1;  // 0-based, -1 none
  bool userStepped = false;
  int errorCount = 0;  // consecutive bad statuses during a run
};

struct TMeterState {
  bool linkOK = false;
  int mode = kMeterModeUnknown;  // 0 level, 1 octave, 2 one-third octave, 3 other
  int range = 0;
  int rangeCount = 0;
  float rangeTop = 0;
  bool measuring = false;
  int svanBandMode = 3;  // 3 octave, 4 one-third octave
  int svanParamE = 3;
  bool identified = false;
  bool configured = false;
  bool filterRead = false;    // QLM-9
  bool rangeRead = false;     // QLM-9
  int filter = 0;             // QLM-9
  uint32_t time = 0;          // QLM-9
  int64_t lastReplyTick = 0;  // QLM-9, 0 = no reply yet
  std::string infoText;
  bool optionsRead = false;
  TAnalyserOptions options;
  uint32_t versionNumber = 0;  // 2.2.0018 -> 220018
  std::string versionText;
  TSvanSetup svanSetup;
  int requestedByUser = 0;            // 0 level mode, 1 or 2 analyser band type
  std::array<int, 3> dynamicRange{};  // dB of level, octave, one-third-octave results
  int lowestBand = 0;                 // one-third-octave index relative to 1 kHz
  int highestBand = 0;
  bool forcing = false;        // settings are being brought to the requested ones
  bool shouldMeasure = false;  // a start was requested and not taken back
  // QLM-5: a start was given and the meter has not answered it yet; its
  // "idle" statuses until then were sent before it got the start.
  bool startUnconfirmed = false;
  bool startUnsent = false;  // the link was busy when the start was given (QLM-5)
  // Requested settings. QLM-5: mode, parameter 3 (range), 4, 5, a zero byte,
  // parameter 7; QLM-9: mode, range, filter, time.
  int requestedMode = 0;
  int requestedRange = 0;
  uint8_t requestedParam4 = 0;
  uint8_t requestedParam5 = 0;
  std::array<uint8_t, 3> requestedTimeBlock{};
  int requestedFilter = 0;
  uint32_t requestedTime = 0;
  int lastElapsed = -1;
  bool synchronised = false;
  bool refused = false;

  // QLM-5 status bytes 23..30 as the program wants them.
  std::array<uint8_t, 8> Qlm5RequestedBlock() const;
};

// Top of the measuring range in dB by meter type, mode and range index.
float RangeTop(TMeterType type, int mode, int range);

// Number of ranges of the meter type.
int RangeCount(TMeterType type);

// Keeps what identifies the meter (when it is identified), the user's request
// and the options; clears the rest and sets the defaults of the type. For the
// maker's meters bandType (clamped to 0..2) becomes the requested mode.
void ResetMeterState(TMeterState& state, TMeterType type, int bandType);

// The defaults of the maker's meters, set by forcing: bandType (clamped to
// 0..2) becomes the requested mode.
void SetMakerMeterDefaults(TMeterState& fresh, int bandType,
                           const std::array<int, 3>& dynamicRange);

}  // namespace phonix
