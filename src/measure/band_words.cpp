/*
 * Finds and decodes the band words of one meter result. DeliveredWordCount gives the number of
 * words, SpectrumLayoutFor derives the step and offset from it, WordOf turns an element band into
 * a word index, and DecodeBandWord reads the level there. The -1 of WordOf can go straight into
 * DecodeBandWord, which answers it with an empty level.
 */
#include "measure/band_words.h"

#include <cmath>

#include "devices/le_bytes.h"
#include "devices/qlm5_commands.h"
#include "devices/qlm9_commands.h"

namespace phonix {
namespace {

// The band index rounded to a multiple of step, in steps.
int InSteps(int band, int step) {
  return static_cast<int>(std::lround(static_cast<double>(band) / step));
}

}  // namespace

int OctaveWordCount(int lowBand, int highBand) {
  return InSteps(highBand, 3) - InSteps(lowBand, 3) + 1;
}

int ThirdOctaveWordCount(int lowBand, int highBand) { return highBand - lowBand + 1; }

std::optional<int> DeliveredWordCount(TMeterType type, int meterMode, int byteCount, int lowBand,
                                      int highBand) {
  // 56 bytes are 28 words: 27 bands and the total, which is not counted.
  if (type == mtSvan) return byteCount / 2 - 1;
  if (meterMode == mmOctave) return OctaveWordCount(lowBand, highBand);
  if (meterMode == mmThirdOctave) return ThirdOctaveWordCount(lowBand, highBand);
  return std::nullopt;
}

int TSpectrumLayout::WordOf(int band) const {
  // A negative Offset means the element starts below the meter's range: with -2, bands 0 and 1
  // give -1 and band 2 is word 0.
  const int word = Offset + band;
  return word >= 0 && word <= LastWord ? word : -1;
}

std::optional<TSpectrumLayout> SpectrumLayoutFor(int delivered, int lowBand, int highBand,
                                                 int bandMin) {
  TSpectrumLayout layout;
  if (delivered == OctaveWordCount(lowBand, highBand)) {
    layout.Step = 3;
  } else if (delivered == ThirdOctaveWordCount(lowBand, highBand)) {
    layout.Step = 1;
  } else {
    return std::nullopt;
  }
  layout.Offset = InSteps(bandMin, layout.Step) - InSteps(lowBand, layout.Step);
  layout.LastWord = (highBand - lowBand) / layout.Step;
  return layout;
}

TBandLevel DecodeBandWord(TMeterType type, std::span<const std::uint8_t> words, int index) {
  const auto at = static_cast<std::size_t>(index) * 2;
  // A negative index wraps in the cast above, so it is tested before the position is used. A lone
  // trailing byte counts as no word.
  if (index < 0 || at + 2 > words.size()) return {};
  const std::uint16_t word = GetWord(words, at);
  switch (type) {
    case mtQlm9: {
      const TQlm9Level level = DecodeQlm9Level(static_cast<std::int16_t>(word));
      return {level.level, level.overload};
    }
    case mtQlm5Usb:
    case mtQlm5Serial:
      // Must be caught before the scaling below, which would turn 0xFFFF into a level of 6553.5
      // dB.
      if (word == kQlm5NoValue) return {};
      break;
    case mtSvan:
      break;
  }
  // 943 becomes 94.3 dB. These formats report no overload here; only the QLM-9 branch can.
  return {word / 10.0, false};
}

}  // namespace phonix
