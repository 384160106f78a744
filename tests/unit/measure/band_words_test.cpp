// Band words of an analyser result: counts, layout on the element's bands and
// decoding per meter type.
#include "measure/band_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/le_bytes.h"

namespace phonix {
namespace {

std::vector<std::uint8_t> Words(const std::vector<std::uint16_t>& words) {
  std::vector<std::uint8_t> bytes;
  for (std::uint16_t word : words) AppendWord(bytes, word);
  return bytes;
}

TEST(BandWordsTest, CountsOfTheMetersRanges) {
  // QLM octave 31.5 Hz..8 kHz, QLM one-third octave 25 Hz..16 kHz, SVAN 1.6 Hz..20 kHz.
  EXPECT_EQ(OctaveWordCount(-15, 9), 9);
  EXPECT_EQ(ThirdOctaveWordCount(-16, 12), 29);
  EXPECT_EQ(OctaveWordCount(-28, 13), 14);
  EXPECT_EQ(ThirdOctaveWordCount(-28, 13), 42);

  EXPECT_EQ(DeliveredWordCount(mtQlm9, mmOctave, 0, -15, 9), 9);
  EXPECT_EQ(DeliveredWordCount(mtQlm5Serial, mmThirdOctave, 0, -16, 12), 29);
  EXPECT_FALSE(DeliveredWordCount(mtQlm5Serial, mmLevel, 0, -16, 12));
  EXPECT_FALSE(DeliveredWordCount(mtQlm9, 3, 0, -16, 12));
  // SVAN: the byte count includes the total word.
  EXPECT_EQ(DeliveredWordCount(mtSvan, mmLevel, 30, -28, 13), 14);
}

struct TLayoutCase {
  int delivered, low, high, bandMin;
  int step, offset, lastWord;
};

TEST(BandWordsTest, LayoutOnTheElementsBands) {
  const TLayoutCase cases[] = {
      {9, -15, 9, -15, 3, 0, 8},     // QLM octave from 31.5 Hz
      {9, -15, 9, -9, 3, 2, 8},      // QLM octave, element from 125 Hz
      {29, -16, 12, -16, 1, 0, 28},  // QLM one-third octave from 25 Hz
      {14, -28, 13, -15, 3, 4, 13},  // SVAN octave from 2 Hz
      {42, -28, 13, -16, 1, 12, 41},
      {29, -16, 12, -14, 1, 2, 28},
  };
  for (const TLayoutCase& c : cases) {
    const auto layout = SpectrumLayoutFor(c.delivered, c.low, c.high, c.bandMin);
    ASSERT_TRUE(layout) << c.delivered;
    EXPECT_EQ(layout->Step, c.step) << c.delivered << " " << c.bandMin;
    EXPECT_EQ(layout->Offset, c.offset) << c.delivered << " " << c.bandMin;
    EXPECT_EQ(layout->LastWord, c.lastWord) << c.delivered << " " << c.bandMin;
  }
  EXPECT_FALSE(SpectrumLayoutFor(10, -15, 9, -15));
  EXPECT_FALSE(SpectrumLayoutFor(0, -16, 12, -16));
}

TEST(BandWordsTest, BandsOutsideTheMetersRangeHaveNoWord) {
  // The meter starts at 31.5 Hz (-15), the element at 25 Hz (-16): its first
  // band has no word, the rest are shifted by one.
  const auto layout = SpectrumLayoutFor(29, -15, 13, -16);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->WordOf(0), -1);
  EXPECT_EQ(layout->WordOf(1), 0);
  EXPECT_EQ(layout->WordOf(29), 28);
  EXPECT_EQ(layout->WordOf(30), -1);
}

TEST(BandWordsTest, WordsDecodedPerMeterType) {
  const auto qlm5 = Words({945, 0xFFFF, 0});
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm5Serial, qlm5, 0).Level, 94.5);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm5Usb, qlm5, 1).Level, 0);
  EXPECT_FALSE(DecodeBandWord(mtQlm5Usb, qlm5, 1).Overload);

  const auto qlm9 = Words({9455, 32767, static_cast<std::uint16_t>(-32768),
                           static_cast<std::uint16_t>(-5)});
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm9, qlm9, 0).Level, 94.55);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm9, qlm9, 1).Level, 0);
  EXPECT_TRUE(DecodeBandWord(mtQlm9, qlm9, 1).Overload);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm9, qlm9, 2).Level, 0);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtQlm9, qlm9, 3).Level, 0);
  EXPECT_FALSE(DecodeBandWord(mtQlm9, qlm9, 3).Overload);

  const auto svan = Words({723, 0xFFFF});
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtSvan, svan, 0).Level, 72.3);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtSvan, svan, 1).Level, 6553.5);
  // Past the data: no value rather than a read beyond it.
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtSvan, svan, 2).Level, 0);
  EXPECT_DOUBLE_EQ(DecodeBandWord(mtSvan, svan, -1).Level, 0);
}

}  // namespace
}  // namespace phonix
