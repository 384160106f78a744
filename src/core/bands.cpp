/*
 * Holds the table of one-third-octave bands and the index arithmetic around it. Lookups go through
 * Info, which turns an index into a table row or null, so the accessors answer an index outside
 * the range with 0 or an empty string. The octave functions work on the same indexes, using the
 * multiples of 3; they are plain arithmetic and check no range.
 */
#include "core/bands.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace phonix {

namespace {

struct TBandInfo {
  double hz;
  const char* label;
  double aWeighting;
};

// One row per index, in order from -16, so index 0 is the 17th row, 1 kHz. Moving a row would
// shift the bands for every lookup.
constexpr std::array<TBandInfo, kBandIndexCount> kBands = {{
    {25, "25Hz", -44.7},      {31.5, "31,5Hz", -39.4}, {40, "40Hz", -34.6},
    {50, "50Hz", -30.2},      {63, "63Hz", -26.2},     {80, "80Hz", -22.5},
    {100, "100Hz", -19.1},    {125, "125Hz", -16.1},   {160, "160Hz", -13.4},
    {200, "200Hz", -10.9},    {250, "250Hz", -8.6},    {315, "315Hz", -6.6},
    {400, "400Hz", -4.8},     {500, "500Hz", -3.2},    {630, "630Hz", -1.9},
    {800, "800Hz", -0.8},     {1000, "1kHz", 0.0},     {1250, "1,25kHz", 0.6},
    {1600, "1,6kHz", 1.0},    {2000, "2kHz", 1.2},     {2500, "2,5kHz", 1.3},
    {3150, "3,15kHz", 1.2},   {4000, "4kHz", 1.0},     {5000, "5kHz", 0.5},
    {6300, "6,3kHz", -0.1},   {8000, "8kHz", -1.1},    {10000, "10kHz", -2.5},
    {12500, "12,5kHz", -4.3}, {16000, "16kHz", -6.6},  {20000, "20kHz", -9.3},
}};

const TBandInfo* Info(TTypeBandRange index) {
  return IsBandIndex(index) ? &kBands[index - kBandIndexMin] : nullptr;
}

}  // namespace

bool IsBandIndex(int index) {
  return index >= kBandIndexMin && index <= kBandIndexMax;
}

TTypeBandRange ClampBandIndex(int index) {
  return std::clamp(index, kBandIndexMin, kBandIndexMax);
}

double BandFrequency(TTypeBandRange index) {
  const TBandInfo* info = Info(index);
  return info ? info->hz : 0.0;
}

std::string BandLabel(TTypeBandRange index) {
  const TBandInfo* info = Info(index);
  return info ? info->label : std::string();
}

double BandAWeighting(TTypeBandRange index) {
  const TBandInfo* info = Info(index);
  return info ? info->aWeighting : 0.0;
}

int BandStep(int bandType) {
  return bandType == btOctave ? 3 : 1;
}

TTypeBandRange NearestOctave(int index) {
  // Dividing by 3.0 keeps the fraction for lround, which rounds to nearest on both sides of zero:
  // -16 gives -5.33 and so -15, 13 gives 4.33 and so 12.
  return 3 * static_cast<int>(std::lround(index / 3.0));
}

TTypeBandRange BandIndexOf(int bandType, int bandMin, int position) {
  return bandMin + BandStep(bandType) * position;
}

int BandCountBetween(int bandType, int first, int last) {
  if (bandType == btLevelA) return 0;
  // From -16 to 13 the octaves run from -15 to 12, which makes 27 / 3 + 1 = 10 bands.
  if (bandType == btOctave) return (NearestOctave(last) - NearestOctave(first)) / 3 + 1;
  return last - first + 1;
}

}  // namespace phonix
