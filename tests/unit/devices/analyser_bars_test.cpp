/*
 * Checks the geometry of a spectrum bar display: how many bars a band range gives, how tall a
 * level is drawn, and where the rectangles land for three meter types. The layout test refills one
 * input structure between calls, so fields not reassigned, such as top, span and total, carry over
 * from the previous meter.
 */
#include "devices/panel/analyser_bars.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

TEST(SpectrumBars, BarCountFollowsTheMetersBandRange) {
  struct Case {
    bool octave;
    int low, high, bars;
  };
  // One-third-octave indexes relative to 1 kHz: -17 = 20 Hz, 13 = 20 kHz.
  for (const Case& c : {Case{true, -15, 12, 10}, Case{false, -15, 12, 28}, Case{true, -17, 13, 11},
                        Case{false, -17, 13, 31}, Case{true, 0, 0, 1}}) {
    // The expected counts fit high - low + 1 for one-third octaves (12 + 15 + 1 = 28) and (high -
    // low) / 3 + 1 for octaves (27 / 3 + 1 = 10).
    EXPECT_EQ(SpectrumBarCount(c.octave, c.low, c.high), c.bars) << c.low << ".." << c.high;
  }
}

TEST(SpectrumBars, HeightWithinTopAndDynamicRange) {
  struct Case {
    TMeterType type;
    double level;
    int height;
  };
  // Top 100 dB, 50 dB dynamic range, 100 px display.
  for (const Case& c :
       {Case{mtQlm5Serial, 75, 50}, Case{mtQlm5Serial, 100, 100},
        Case{mtQlm5Serial, 120, 100},                  // capped at the top
        Case{mtQlm9, 120, 100}, Case{mtSvan, 120, 0},  // SVAN overrange reads 0
        Case{mtSvan, 90, 80}, Case{mtQlm5Usb, 50, 0}, Case{mtQlm5Usb, 20, 0}, Case{mtQlm9, 0, 0}}) {
    // The scale starts at top minus range, here 50 dB, so 90 dB gives (90 - 50) / 50 * 100 = 80
    // px, and levels at or below 50 dB give 0.
    EXPECT_EQ(SpectrumBarHeight(c.type, c.level, 100, 50, 100), c.height)
        << c.type << " at " << c.level;
  }
  EXPECT_EQ(SpectrumBarHeight(mtQlm9, 80, 100, 0, 100), 0) << "no dynamic range known";
}

TEST(SpectrumBars, LayoutPerMeterType) {
  TSpectrumInput in;
  in.top = 100;
  in.span = 50;
  in.size = QSize(220, 40);
  in.barCount = 10;
  in.levels = std::vector<double>(10, 100);
  in.total = 75;

  in.type = mtQlm5Serial;
  TSpectrumBars qlm5 = LayoutSpectrum(in);
  ASSERT_EQ(qlm5.bands.size(), 10u);
  EXPECT_EQ(qlm5.bands[1].left(), 20);
  EXPECT_EQ(qlm5.bands[0].width(), 18) << "octave gap of 2 px";
  EXPECT_EQ(qlm5.total.right(), 219) << "total at the right edge";
  EXPECT_EQ(qlm5.total.height(), 20);
  // QRect edges are inclusive, so a bar standing on the bottom of a 40 px display ends at 39.
  EXPECT_EQ(qlm5.bands[0].bottom(), 39);

  in.type = mtQlm9;
  in.levels.resize(4);  // fewer words than bands: the rest stays empty
  TSpectrumBars qlm9 = LayoutSpectrum(in);
  ASSERT_EQ(qlm9.bands.size(), 10u);
  EXPECT_EQ(qlm9.total.left(), 50);
  EXPECT_EQ(qlm9.bands[0].left(), 59);
  EXPECT_EQ(qlm9.bands[0].width(), 5);
  EXPECT_EQ(qlm9.bands[3].height(), 40);
  // Band 4 has no level after the resize, yet its rectangle must exist with zero height.
  EXPECT_EQ(qlm9.bands[4].height(), 0);
  EXPECT_LE(qlm9.bands.back().right(), 219);

  in.type = mtSvan;
  in.octave = false;
  in.barCount = 31;
  in.size = QSize(400, 40);
  in.levels = std::vector<double>(31, 120);
  TSpectrumBars svan = LayoutSpectrum(in);
  ASSERT_EQ(svan.bands.size(), 31u);
  EXPECT_EQ(svan.total.left(), 50);
  EXPECT_EQ(svan.bands[0].width(), svan.total.width()) << "widened by the same factor";
  EXPECT_LE(svan.bands.back().right(), 399);
  EXPECT_EQ(svan.bands[0].height(), 0) << "SVAN above the top";

  in.barCount = 0;
  EXPECT_TRUE(LayoutSpectrum(in).bands.empty());
}

}  // namespace
}  // namespace phonix
