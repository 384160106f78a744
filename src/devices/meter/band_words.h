#pragma once
// Band and level words as the meters send them: QLM-5 and SVAN unsigned
// tenths of a dB (QLM-5 0xFFFF = no value), QLM-9 signed hundredths (negative
// = no value, 32767 = overload). No value reads as kNoLevel, which the level
// store keeps as not measured.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/meter/meter_type.h"

namespace phonix {

double BandWordLevel(TMeterType type, uint16_t word);

// Up to count little-endian words from the start of bytes, as levels in dB.
std::vector<double> BandLevels(TMeterType type, std::span<const uint8_t> bytes, std::size_t count);

// Number of octave and one-third-octave bands between a meter's lowest and
// highest band (one-third-octave indices relative to 1 kHz).
int OctaveBandCount(int lowestBand, int highestBand);
int ThirdOctaveBandCount(int lowestBand, int highestBand);

}  // namespace phonix
