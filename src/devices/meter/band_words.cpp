/*
 * Turns meter words into levels through the driver of the meter type, and counts bands from their
 * one-third-octave indices.
 */
#include "devices/meter/band_words.h"

#include <cmath>

#include "devices/bus/le_bytes.h"
#include "devices/meter/meter_driver.h"

namespace phonix {

double BandWordLevel(TMeterType type, uint16_t word) {
  return MeterDriver(type).BandWordLevel(word);
}

std::vector<double> BandLevels(TMeterType type, std::span<const uint8_t> bytes, std::size_t count) {
  std::vector<double> levels;
  // An odd last byte is dropped: 5 bytes give at most 2 levels.
  for (std::size_t i = 0; i < count && 2 * i + 1 < bytes.size(); ++i) {
    levels.push_back(BandWordLevel(type, GetWord(bytes, 2 * i)));
  }
  return levels;
}

int OctaveBandCount(int lowestBand, int highestBand) {
  // Each end moves to the nearest multiple of 3: bands -14 to 10 become -15 to 9, so (9 + 15) / 3
  // + 1 = 9 octaves.
  const auto third = [](int band) { return static_cast<int>(std::lround(band / 3.0)) * 3; };
  return (third(highestBand) - third(lowestBand)) / 3 + 1;
}

int ThirdOctaveBandCount(int lowestBand, int highestBand) { return highestBand - lowestBand + 1; }

}  // namespace phonix
