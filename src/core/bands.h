#pragma once
// Frequency bands: the one-third-octave index -16..13 (0 = 1 kHz, octaves at
// multiples of 3), nominal frequencies, labels and A-weighting.

#include <string>

namespace phonix {

// Band index; always within kBandIndexMin..kBandIndexMax where it matters.
using TTypeBandRange = int;

constexpr TTypeBandRange kBandIndexMin = -16;  // 25 Hz
constexpr TTypeBandRange kBandIndexMax = 13;   // 20 kHz
constexpr int kBandIndexCount = kBandIndexMax - kBandIndexMin + 1;

// BandType of a measurement object.
enum TBandType : int {
  btLevelA = 0,       // A-weighted level only, no bands
  btOctave = 1,       // octave bands
  btThirdOctave = 2,  // one-third-octave bands
};

bool IsBandIndex(int index);
TTypeBandRange ClampBandIndex(int index);

// Nominal frequency in Hz; 0 outside the index range.
double BandFrequency(TTypeBandRange index);
// "25Hz", "31,5Hz" ... "1kHz", "1,25kHz" ... "20kHz"; empty outside the range.
std::string BandLabel(TTypeBandRange index);
// A-weighting of the band's nominal frequency, 0.1 dB steps; 0 outside the range.
double BandAWeighting(TTypeBandRange index);

// Index steps between neighbouring bands: 3 for octaves, else 1.
int BandStep(int bandType);
// The octave index nearest to index (rounds index/3).
TTypeBandRange NearestOctave(int index);
// Band index of band position `position` of an object (first band bandMin).
TTypeBandRange BandIndexOf(int bandType, int bandMin, int position);
// Number of bands of a type from the first to the last index (both included).
int BandCountBetween(int bandType, int first, int last);

}  // namespace phonix
