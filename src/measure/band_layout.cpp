/*
 * Maps the bands of a measured element to the words of one meter result. The delivered count
 * decides between octaves and one-third octaves, and the layout built from it then answers WordOf
 * for each band.
 */
#include "measure/band_layout.h"

#include <cmath>

#include "devices/meter/band_words.h"
#include "devices/meter/meter_driver.h"

namespace phonix {
namespace {

// The band index rounded to a multiple of step, in steps.
int InSteps(int band, int step) {
  return static_cast<int>(std::lround(static_cast<double>(band) / step));
}

}  // namespace

std::optional<int> DeliveredWordCount(TMeterType type, int meterMode, int byteCount, int lowBand,
                                      int highBand) {
  // A count from the driver takes precedence; the reported mode matters only when the driver gives
  // none.
  if (const auto words = MeterDriver(type).SpectrumWordCount(byteCount)) return words;
  if (meterMode == mmOctave) return OctaveBandCount(lowBand, highBand);
  if (meterMode == mmThirdOctave) return ThirdOctaveBandCount(lowBand, highBand);
  return std::nullopt;
}

int TSpectrumLayout::WordOf(int band) const {
  const int word = Offset + band;
  return word >= 0 && word <= LastWord ? word : -1;
}

// For a meter range of -12..12 and bandMin -9, octaves give Offset -3 - (-4) = 1 and LastWord 8,
// one-third octaves Offset 3 and LastWord 24. Should both counts match, octaves win.
std::optional<TSpectrumLayout> SpectrumLayoutFor(int delivered, int lowBand, int highBand,
                                                 int bandMin) {
  TSpectrumLayout layout;
  if (delivered == OctaveBandCount(lowBand, highBand)) {
    layout.Step = 3;
  } else if (delivered == ThirdOctaveBandCount(lowBand, highBand)) {
    layout.Step = 1;
  } else {
    return std::nullopt;
  }
  layout.Offset = InSteps(bandMin, layout.Step) - InSteps(lowBand, layout.Step);
  layout.LastWord = (highBand - lowBand) / layout.Step;
  return layout;
}

}  // namespace phonix
