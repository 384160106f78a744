// Band words of an analyser result: how many, and where the element's bands lie.
#include "measure/band_layout.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

TEST(SpectrumLayoutTest, WordsDeliveredByMeterTypeAndMode) {
  // QLM octave 31.5 Hz..8 kHz, QLM one-third octave 25 Hz..16 kHz.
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

TEST(SpectrumLayoutTest, LayoutOnTheElementsBands) {
  const TLayoutCase cases[] = {
      {9, -15, 9, -15, 3, 0, 8},     // QLM octave from 31.5 Hz
      {9, -15, 9, -9, 3, 2, 8},      // QLM octave, element from 125 Hz
      {29, -16, 12, -16, 1, 0, 28},  // QLM one-third octave from 25 Hz
      {14, -28, 13, -15, 3, 4, 13},  // SVAN octave from 2 Hz
      {42, -28, 13, -16, 1, 12, 41}, {29, -16, 12, -14, 1, 2, 28},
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

TEST(SpectrumLayoutTest, BandsOutsideTheMetersRangeHaveNoWord) {
  // The meter starts at 31.5 Hz (-15), the element at 25 Hz (-16): its first
  // band has no word, the rest are shifted by one.
  const auto layout = SpectrumLayoutFor(29, -15, 13, -16);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->WordOf(0), -1);
  EXPECT_EQ(layout->WordOf(1), 0);
  EXPECT_EQ(layout->WordOf(29), 28);
  EXPECT_EQ(layout->WordOf(30), -1);
}

}  // namespace
}  // namespace phonix
