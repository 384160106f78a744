// Bands, standards, surfaces, element names and the band selector rules.
#include "core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/band_selector.h"
#include "core/element_kind.h"
#include "core/standards.h"
#include "core/surfaces.h"

namespace phonix {
namespace {

// Index 0 is 1 kHz and each step is a third of an octave, from -16 (25 Hz) to 13 (20 kHz). Outside
// that range the frequency is 0 and the label is empty. Labels use a decimal comma and change to
// kHz from 1000 Hz.
TEST(Bands, NominalFrequenciesAndLabels) {
  EXPECT_EQ(BandFrequency(-16), 25);
  EXPECT_EQ(BandFrequency(-15), 31.5);
  EXPECT_EQ(BandFrequency(0), 1000);
  EXPECT_EQ(BandFrequency(13), 20000);
  EXPECT_EQ(BandFrequency(14), 0);
  EXPECT_EQ(BandLabel(-15), "31,5Hz");
  EXPECT_EQ(BandLabel(-6), "250Hz");
  EXPECT_EQ(BandLabel(0), "1kHz");
  EXPECT_EQ(BandLabel(1), "1,25kHz");
  EXPECT_EQ(BandLabel(5), "3,15kHz");
  EXPECT_EQ(BandLabel(11), "12,5kHz");
  EXPECT_EQ(BandLabel(-17), "");
  // For example, index -15 is 1000 * 10^-1.5 = 31.62 Hz exactly and 31.5 Hz nominally, a ratio of
  // 0.996.
  for (int i = kBandIndexMin; i <= kBandIndexMax; ++i) {
    // Nominal values stay within the rounding of the exact base-10 series.
    EXPECT_NEAR(BandFrequency(i) / (1000 * std::pow(10.0, i / 10.0)), 1.0, 0.03) << i;
  }
}

// IEC 61672 A-weighting at the exact mid-band frequency, normalised at 1 kHz.
double AWeighting(double f) {
  auto raw = [](double f) {
    const double f2 = f * f;
    const double ra = std::pow(12194.0, 2) * f2 * f2 /
                      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                       (f2 + 12194.0 * 12194.0));
    return 20 * std::log10(ra);
  };
  // The raw curve is about -2 dB at 1 kHz; subtracting that value shifts the whole curve so that 1
  // kHz gives exactly 0.
  return raw(f) - raw(1000);
}

TEST(Bands, AWeightingFollowsTheCurveToATenth) {
  EXPECT_EQ(BandAWeighting(-16), -44.7);
  EXPECT_EQ(BandAWeighting(0), 0.0);
  EXPECT_EQ(BandAWeighting(13), -9.3);
  // The expected value is computed at the exact frequency, not the nominal one, and then rounded
  // to a tenth. The tolerance of 1e-9 only absorbs floating-point noise, so an entry wrong by one
  // tenth fails.
  for (int i = kBandIndexMin; i <= kBandIndexMax; ++i) {
    EXPECT_NEAR(BandAWeighting(i),
                std::round(AWeighting(1000 * std::pow(10.0, i / 10.0)) * 10) / 10, 1e-9)
        << i;
  }
}

// Octave bands sit at the indices divisible by three, third-octave bands at every index. Position
// 9 from -15 is therefore -15 + 9 * 3 = 12 for octaves, while position 29 from -16 is 13 for
// thirds.
TEST(Bands, IndexHelpers) {
  EXPECT_EQ(BandIndexOf(btOctave, -15, 0), -15);
  EXPECT_EQ(BandIndexOf(btOctave, -15, 9), 12);
  EXPECT_EQ(BandIndexOf(btThirdOctave, -16, 29), 13);
  EXPECT_EQ(NearestOctave(-16), -15);
  EXPECT_EQ(NearestOctave(-14), -15);
  EXPECT_EQ(NearestOctave(1), 0);
  EXPECT_EQ(NearestOctave(2), 3);
  EXPECT_EQ(NearestOctave(13), 12);
  // Both ends count: octaves from -9 to 9 give 18 / 3 + 1 = 7 and thirds from -10 to 10 give 21. A
  // plain A level has no bands, whatever the range.
  EXPECT_EQ(BandCountBetween(btLevelA, -9, 9), 0);
  EXPECT_EQ(BandCountBetween(btOctave, -9, 9), 7);
  EXPECT_EQ(BandCountBetween(btThirdOctave, -10, 10), 21);
}

TEST(Standards, NamesCodesAndLimits) {
  // The literal is split because a hex escape takes in all hex digits that follow; joined, \xA0
  // would swallow 3744.
  EXPECT_EQ(StandardName(ts3744_1995),
            "PN-EN\xC2\xA0ISO\xC2\xA0"
            "3744 :1995");
  EXPECT_EQ(StandardName(ts3744_2011),
            "PN-EN\xC2\xA0ISO\xC2\xA0"
            "3744 :2011");
  // The 3744 names hold no-break spaces around ISO, so the same text with ordinary spaces must not
  // compare equal.
  EXPECT_NE(StandardName(ts3744_2011), "PN-EN ISO 3744 :2011");
  EXPECT_EQ(StandardName(ts3746_2011), "PN-EN ISO 3746 :2011");
  EXPECT_EQ(StandardName(ts60076_2017), "PN-EN 60076-10 :2017");
  for (TStandard s : {ts3744_1995, ts3744_2011, ts3746_2011, ts60076_2017}) {
    EXPECT_EQ(StandardFromCode(StandardCode(s)), s);
  }
  EXPECT_EQ(StandardCode(ts60076_2017), 3);
  // Codes run from 0 to 3. Anything else gives no standard at all instead of falling back to a
  // default.
  EXPECT_FALSE(StandardFromCode(4));
  EXPECT_FALSE(StandardFromCode(-1));

  const TStandardLimits l95 = StandardDefaults(ts3744_1995);
  EXPECT_EQ(l95.CorK2Max, 2);
  EXPECT_EQ(l95.fixedK1, 1.3);
  const TStandardLimits l46 = StandardDefaults(ts3746_2011);
  EXPECT_EQ(l46.dLbkgMin, 3);
  EXPECT_EQ(l46.dLbkgMax, 10);
  EXPECT_EQ(l46.CorK2Max, 7);
  const TStandardLimits l76 = StandardDefaults(ts60076_2017);
  EXPECT_EQ(l76.dLbkgMax, 204.7);
  EXPECT_EQ(l76.dLbkgMinCr1, 3);
  EXPECT_EQ(l76.dLbkgMinCr2, 8);
  EXPECT_EQ(l76.DifBkg1_2, 3);
  EXPECT_EQ(StandardDefaults(ts3744_2011).CorK2Max, 4);

  EXPECT_EQ(DirectivityLimit(ts3744_2011), 5.0);
  EXPECT_FALSE(DirectivityLimit(ts3744_1995));
  EXPECT_FALSE(StandardAllowsBands(ts3746_2011));
  EXPECT_TRUE(StandardHasSecondBackground(ts60076_2017));
}

TEST(Surfaces, AreaOfEveryType) {
  const double r = 4, x = 3, y = 5, z = 2;
  // a and b are half the sides while c is the full height. Type 3 thus gives 4 * (3.75 + 5 + 3) =
  // 47 and type 6 gives 2 * (3 + 5) = 16.
  const double pi = std::numbers::pi, a = x / 2, b = y / 2, c = z;
  const double expected[] = {2 * pi * r * r,
                             pi * r * r,
                             pi * r * r / 2,
                             4 * (a * b + b * c + c * a),
                             2 * (2 * a * b + b * c + 2 * c * a),
                             2 * (2 * a * b + b * c + c * a),
                             z * (x + y),
                             2 * pi * r * r};
  for (int type = 0; type <= 7; ++type) {
    EXPECT_DOUBLE_EQ(SurfaceAreaOf(type, r, x, y, z), expected[type]) << type;
  }
  // A type outside 0..7 is computed as type 0, so an unknown number still yields an area.
  EXPECT_DOUBLE_EQ(SurfaceAreaOf(8, r, x, y, z), expected[0]);
  EXPECT_DOUBLE_EQ(SurfaceAreaOf(-1, r, x, y, z), expected[0]);
  EXPECT_NEAR(SurfaceAreaOf(0, 4, 0, 0, 0), 100.53, 0.01);
}

// Unlike the area, the name of an unknown type has no fallback and is empty. The numbering differs
// too: BackgroundName takes the number it shows, CycleName a zero-based index.
TEST(Surfaces, NamesAndKinds) {
  EXPECT_EQ(AreaTypeName(0), "półsferyczna");
  EXPECT_EQ(AreaTypeName(5), "prostopadłościenna przy dwóch ścianach");
  EXPECT_EQ(AreaTypeName(6), "kontur (R<=30m)");
  EXPECT_EQ(AreaTypeName(8), "");
  EXPECT_TRUE(AreaTypeUsesRadius(7));
  EXPECT_FALSE(AreaTypeUsesRadius(6));
  EXPECT_EQ(SeriesName(true), "tło");
  EXPECT_EQ(SeriesName(false), "obiekt+tło");
  EXPECT_EQ(BackgroundName(2), "tło#2");
  EXPECT_EQ(CycleName(0), "cykl#1");
}

// The octave cases also cover the ends: the range -16..13 has no octave band at either end, so -16
// becomes -15 and 13 becomes 12, both still inside.
TEST(BandSelector, SettingTheRangeClampsAndRoundsOctaves) {
  struct Case {
    int value, min, max, type, expected;
  } cases[] = {
      {1, -16, 13, btOctave, 0},        {13, -16, 13, btOctave, 12},
      {13, -16, 13, btThirdOctave, 13}, {-20, -16, 13, btThirdOctave, -16},
      {-16, -16, 13, btOctave, -15},    {5, -9, 3, btThirdOctave, 3},
      {-14, -9, 9, btOctave, -9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyBandRange(c.value, c.min, c.max, c.type), c.expected) << c.value;
  }
}

// The cases pick the band at or below the typed frequency, not the nearest: 19999 gives 12 (16
// kHz) although 20 kHz is 1 Hz away. Below 25 Hz the lowest band is taken. Comma and point are
// equal, k multiplies by 1000 and the unit may be cut short.
TEST(BandSelector, TypedTextSelectsABand) {
  struct Case {
    const char* text;
    int band;
  } cases[] = {
      {"1,3k", 1},     {"1.3k", 1},  {"1300", 1},  {"1,25kHz", 1}, {"31,5", -15},
      {"31.5Hz", -15}, {"10", -16},  {"25", -16},  {"20000", 13},  {"19999", 12},
      {"30000", 13},   {"0,5k", -3}, {"16kH", 12}, {"3,15k", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(BandFromText(c.text), c.band) << c.text;
  // Refused are texts without a digit, with a second separator or with a second k.
  for (const char* bad : {"", "Hz", "k", "1,2,3", "1kk", ".", "1.5.k"}) {
    EXPECT_FALSE(BandFromText(bad)) << bad;
  }
  // The worked examples: 1,3k in an octave selector and 30000 in both kinds.
  EXPECT_EQ(ApplyBandRange(*BandFromText("1,3k"), -16, 13, btOctave), 0);
  EXPECT_EQ(ApplyBandRange(*BandFromText("30000"), -16, 13, btThirdOctave), 13);
  EXPECT_EQ(ApplyBandRange(*BandFromText("30000"), -16, 13, btOctave), 12);
}

// Characters are kept only where they fit the order number, k, H, z. A k before the first digit is
// dropped, as is a z before its H. The result need not be a complete number: a lone comma stays.
TEST(BandSelector, TypingFilter) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"1,25kHz", "1,25kHz"}, {"k1", "1"},       {"abc1x2", "12"}, {"Hz", ""},
      {"1zH", "1H"},          {"1kHzz", "1kHz"}, {"ąę5.", "5."},   {",H", ","},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterBandTyping(c.typed), c.kept) << c.typed;
}

// Stepping stops at the index limits, not at the last octave: 12 + 3 is cut to 13, which is no
// octave band. ApplyBandRange has to follow to bring it back to 12, so the arrow has no effect at
// the end.
TEST(BandSelector, ArrowsStepWithinTheIndexRange) {
  EXPECT_EQ(StepBandRange(0, 1, btOctave), 3);
  EXPECT_EQ(StepBandRange(0, -1, btThirdOctave), -1);
  EXPECT_EQ(StepBandRange(-16, -1, btThirdOctave), -16);
  EXPECT_EQ(StepBandRange(12, 1, btOctave), 13);
  EXPECT_EQ(ApplyBandRange(StepBandRange(12, 1, btOctave), -16, 13, btOctave), 12);
  EXPECT_EQ(ApplyBandRange(StepBandRange(-15, -1, btOctave), -16, 13, btOctave), -15);
}

}  // namespace
}  // namespace phonix
