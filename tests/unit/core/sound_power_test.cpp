// Sound power: K1, surfaces and Lw by the formulas, whole measurements filled
// reading by reading through the workspace, and the recompute command.
#include "core/sound_power.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "core/power_command.h"
#include "core/surfaces.h"
#include "core/tenths.h"
#include "power_fixture.h"

namespace phonix {
namespace {

using test::EnergyMean;
using test::EnergySum;
using test::Hemisphere;
using test::IsoK1;
using test::TenLgS;
using test::Tenth;

// The expected K1 under ISO 3744 (6 and 15 dB, 1.3 dB below 6 dB); nullopt
// is the invalid marker.
std::optional<double> ExpectedK1(double dL) {
  // The order of the checks matters: at 0 dB the formula takes the logarithm of zero, so that case
  // leaves first. Both limits belong to the formula: exactly 6 dB gives 1.26 and exactly 15 dB
  // gives 0.14, while 15.1 dB gives 0.
  if (dL <= 0) return std::nullopt;
  if (dL > 15) return 0.0;
  if (dL < 6) return 1.3;
  return IsoK1(dL);
}

// --- Formulas --------------------------------------------------------------------------

TEST(SoundPowerFormulas, BackgroundCorrectionUnderEachStandard) {
  struct TCase {
    TStandard standard;
    double dL;
    std::optional<double> k1;
  };
  // The rows sit on and beside each limit. ts3746_2011 has a fixed 3.0 at 2 dB but already uses
  // the formula at 4 dB, giving 2.2. ts60076_2017 has neither a fixed value nor an upper cut-off:
  // 0.1 dB still gives about 16.4 and 20 dB gives 0.04 instead of 0.
  const TCase cases[] = {
      {ts3744_2011, 4, 1.3},           {ts3744_2011, 10, IsoK1(10)},
      {ts3744_2011, 20, 0.0},          {ts3744_2011, 6, IsoK1(6)},
      {ts3744_2011, 15, IsoK1(15)},    {ts3744_2011, 15.1, 0.0},
      {ts3744_2011, 5.9, 1.3},         {ts3744_2011, 0, std::nullopt},
      {ts3744_2011, -2, std::nullopt}, {ts3744_1995, 4, 1.3},
      {ts3744_1995, 10, IsoK1(10)},    {ts3744_1995, 20, 0.0},
      {ts3746_2011, 2, 3.0},           {ts3746_2011, 4, IsoK1(4)},
      {ts3746_2011, 10, IsoK1(10)},    {ts3746_2011, 20, 0.0},
      {ts3746_2011, -1, std::nullopt}, {ts60076_2017, 0.1, IsoK1(0.1)},
      {ts60076_2017, 4, IsoK1(4)},     {ts60076_2017, 10, IsoK1(10)},
      {ts60076_2017, 20, IsoK1(20)},   {ts60076_2017, 0, std::nullopt},
  };
  for (const TCase& c : cases) {
    // The limits come from the standard's defaults and not from the table above, so a changed
    // default fails here as well as a changed formula.
    const TStandardLimits limits = StandardDefaults(c.standard);
    const std::optional<double> k1 =
        BackgroundCorrection(c.dL, limits.dLbkgMin, limits.dLbkgMax, limits.fixedK1);
    // This has to stop the test on a mismatch, because the comparison below dereferences both
    // optionals.
    ASSERT_EQ(k1.has_value(), c.k1.has_value()) << static_cast<int>(c.standard) << " " << c.dL;
    if (k1) {
      EXPECT_NEAR(*k1, *c.k1, 1e-12) << static_cast<int>(c.standard) << " " << c.dL;
    }
  }
  // The documented values: 0.46 dB at 10 dB, stored as 0.5.
  EXPECT_EQ(ToTenths(*BackgroundCorrection(10, 6, 15, 1.3)), 5);
}

TEST(SoundPowerFormulas, SurfaceOfEveryType) {
  const double r = 4, x = 4, y = 3, z = 2;
  // The box formulas work with half the length and half the width but the full height: here a = 2,
  // b = 1.5 and c = 2.
  const double a = x / 2, b = y / 2, c = z;
  const double pi = std::numbers::pi;
  // The position in the array is the area type. With these dimensions types 3 to 6 give 40, 34, 26
  // and 14 m², so a mix-up between the box variants shows. Type 7 has the same area as type 0.
  const std::array<double, 8> expected = {
      2 * pi * r * r,
      pi * r * r,
      pi * r * r / 2,
      4 * (a * b + b * c + c * a),
      2 * (2 * a * b + b * c + 2 * c * a),
      2 * (2 * a * b + b * c + c * a),
      z * (x + y),
      2 * pi * r * r,
  };
  TData object(kindObject);
  object.SetSphereRadius(static_cast<float>(r));
  object.SetDim_X(static_cast<float>(x));
  object.SetDim_Y(static_cast<float>(y));
  object.SetDim_Z(static_cast<float>(z));
  // One object serves all types, so the area has to follow the type set last and not a value kept
  // from the previous round.
  for (int type = 0; type < 8; ++type) {
    object.SetAreaType(type);
    EXPECT_NEAR(object.SurfaceArea(), expected[type], 1e-9) << type;
  }
  // A type outside the list falls back to the hemisphere instead of failing.
  EXPECT_NEAR(SurfaceAreaOf(-1, r, x, y, z), expected[0], 1e-9);
}

TEST(SoundPowerFormulas, PowerFromPressureAndArea) {
  // 10·lg 100.53 is 20.02 dB, so 70 dB becomes 90.02 dB, or 900 tenths. An area of zero has no
  // logarithm and gives an empty result.
  EXPECT_NEAR(Hemisphere(4), 100.53, 0.005);
  EXPECT_NEAR(*SoundPowerLevel(70.0, Hemisphere(4)), 70.0 + TenLgS(Hemisphere(4)), 1e-12);
  EXPECT_EQ(ToTenths(*SoundPowerLevel(70.0, Hemisphere(4))), 900);
  EXPECT_FALSE(SoundPowerLevel(70.0, 0.0).has_value());
}

// --- Whole measurements ----------------------------------------------------------------

class SoundPowerTest : public test::PowerFixture {
 protected:
  // Expected K1 row values of band data: tenths or the invalid marker.
  static void ExpectK1(const TData& object, int index, std::optional<double> k1) {
    // The first argument of GetCorrection picks a row: 0 is K1, 1 the environmental and 2 the
    // microphone correction, -1 the band sound power, -2 the calibration and -3 the difference
    // from it. The index counts one-third octaves from 1 kHz, so neighbouring octaves are 3 apart.
    // Stored values are in tenths, hence the rounding of the expected one.
    if (k1) {
      EXPECT_DOUBLE_EQ(object.GetCorrection(0, index), Tenth(*k1)) << index;
    } else {
      EXPECT_TRUE(object.IsCorrectionInvalid(0, index)) << index;
    }
  }
};

// The chain in numbers: the position means average to 49.4 dB for the background and 60.2 dB for
// the object. The 10.8 dB between them give K1 = 0.4. The positions become 57.5, 58.6, 59.7 and
// 60.8 dB, their mean 59.3 dB, and 14.0 dB of surface make LwA 73.3 dB.
TEST_F(SoundPowerTest, AWeightedObject) {
  TLayout layout;  // 4 positions, 3 s, hemisphere r = 2 m, ts3744_2011
  TData* root = NewObject(layout);
  root->SetK2A(0.5);
  auto background = [](int p, int, int s) { return 48.0 + 0.7 * p + 0.3 * s; };
  auto object = [](int p, int, int s) { return 58.0 + 1.1 * p + 0.4 * s; };
  Fill(*Series(root, 0), background);
  TData& objectSeries = *Series(root, 1);
  // Every reading but the last one: no results yet.
  for (int p = 0; p < 4; ++p) {
    // The readings go in one at a time instead of through Fill, so that the state just before the
    // series is complete can be checked.
    for (int s = 0; s < 3; ++s) {
      if (p == 3 && s == 2) break;
      objectSeries.PutLevel(p, -1, object(p, -1, s), s);
    }
  }
  EXPECT_FALSE(root->HasLwA());
  EXPECT_FALSE(root->HasK1A());
  // No calculation is called for: storing the last reading fires the bound events, which produce
  // K1 and LwA.
  objectSeries.PutLevel(3, -1, object(3, -1, 2), 2);

  // Each stage is rounded before it feeds the next, as the store does. Rounding only at the end
  // could differ from the stored results by a tenth.
  std::vector<double> positionsB, positionsO;
  for (int p = 0; p < 4; ++p) {
    positionsB.push_back(
        Tenth(EnergyMean({background(p, -1, 0), background(p, -1, 1), background(p, -1, 2)})));
    positionsO.push_back(Tenth(EnergyMean({object(p, -1, 0), object(p, -1, 1), object(p, -1, 2)})));
  }
  const double grandB = Tenth(EnergyMean(positionsB));
  const double grandO = Tenth(EnergyMean(positionsO));
  ASSERT_DOUBLE_EQ(Series(root, 0)->GetLevel(-1, -1, -1), grandB);
  ASSERT_DOUBLE_EQ(objectSeries.GetLevel(-1, -1, -1), grandO);
  const double k1 = Tenth(*ExpectedK1(grandO - grandB));
  EXPECT_DOUBLE_EQ(root->GetK1A(), k1);

  std::vector<double> corrected;
  for (int p = 0; p < 4; ++p) {
    // K1 and K2A come off each position before the positions are averaged, and the two are
    // subtracted together ahead of a single rounding.
    corrected.push_back(Tenth(positionsO[p] - k1 - 0.5));
    EXPECT_DOUBLE_EQ(root->GetLevel(p, -1, 0), corrected.back()) << p;
  }
  // Without cycles the object holds one corrected sample for each position, whatever the number of
  // seconds measured.
  EXPECT_EQ(root->SampleCount(), 1);
  const double lp = Tenth(EnergyMean(corrected));
  EXPECT_DOUBLE_EQ(root->GetLevel(-1, -1, -1), lp);
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(lp + TenLgS(Hemisphere(2))));
}

// The difference exactly at dLbkgMin is corrected by the formula, not by
// the standard's fixed K1, from the stored readings to LwA.
TEST_F(SoundPowerTest, BackgroundExactlyAtTheLowerLimitThroughTheWholePath) {
  TLayout layout;
  TData* root = NewObject(layout);
  // The limit is read from the object, so the test follows the standard's default. At 6 dB the
  // formula gives 1.26, stored as 1.3: 66.0 - 1.3 = 64.7 dB, and with 14.0 dB of surface LwA is
  // 78.7 dB.
  const double dL = root->dLbkgMin();
  Fill(*Series(root, 0), [](int, int, int) { return 60.0; });
  Fill(*Series(root, 1), [&](int, int, int) { return 60.0 + dL; });
  const double k1 = Tenth(-10 * std::log10(1 - std::pow(10.0, -dL / 10)));
  ASSERT_TRUE(root->HasK1A());
  EXPECT_DOUBLE_EQ(root->GetK1A(), k1);
  ASSERT_TRUE(root->HasLwA());
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(Tenth(60.0 + dL - k1) + TenLgS(Hemisphere(2))));
}

// An invalid K1 of a one-third-octave band is a value: it adds nothing and
// does not fall back to the K1 of its octave band.
TEST_F(SoundPowerTest, OneThirdOctaveBandWithAnInvalidK1) {
  TLayout layout;
  layout.bandType = btThirdOctave;
  layout.bandMin = -1;  // 800 Hz, 1 kHz (an octave index), 1.25 kHz
  layout.bandCount = 3;
  TData* root = NewObject(layout);
  Fill(*Series(root, 0), [](int, int, int) { return 60.0; });
  // The 800 Hz band equals its background, so its difference is 0 and K1 is invalid. The other two
  // bands lie 10 dB above and get 0.46, stored as 0.5.
  Fill(*Series(root, 1), [](int, int b, int) { return b == 0 ? 60.0 : 70.0; });
  ExpectK1(*root, -1, std::nullopt);
  ExpectK1(*root, 0, -10 * std::log10(1 - std::pow(10.0, -1.0)));
  for (int p = 0; p < layout.positions; ++p) {
    // Falling back to the octave's K1 of 0.5 would give 59.5 here instead of the unchanged 60.0.
    EXPECT_DOUBLE_EQ(root->GetLevel(p, 0, 0), 60.0) << p;
    EXPECT_DOUBLE_EQ(root->GetLevel(p, 1, 0), Tenth(70.0 - Tenth(0.4575749))) << p;
  }
}

TEST_F(SoundPowerTest, OctaveObjectWithThreeCycles) {
  TLayout layout;
  layout.bandType = btOctave;
  layout.bandMin = -9;  // 125 Hz .. 1 kHz
  layout.bandCount = 4;
  layout.positions = 3;
  layout.seconds = 2;
  layout.cycles = 3;
  layout.radius = 4;
  TData* root = NewObject(layout);
  const std::array<double, 4> base = {60, 50, 45, 40};
  // These are the differences of the first cycle. Averaging the cycles adds 0.1 dB to each, which
  // moves none of the bands into another case: 4.1, 10.1, 20.1 and -1.9.
  const std::array<double, 4> dL = {4, 10, 20, -2};  // fixed K1, formula, 0, invalid
  // Only the first position changes from cycle to cycle, by 0.3 dB each time. This tells averaging
  // over cycles apart from averaging over positions.
  auto object = [&](int c, int p, int b, int) { return base[b] + dL[b] + (p == 0 ? 0.3 * c : 0); };
  FillSeries(*Series(root, 0), [&](int, int, int b, int) { return base[b]; });
  FillSeries(*Series(root, 1), object);
  ASSERT_EQ(ws.CyclesOf(Series(root, 1)).size(), 3u);

  const double area = Hemisphere(4);
  std::vector<double> bandMeans;
  for (int b = 0; b < 4; ++b) {
    // Octave bands take every third index: -9, -6, -3 and 0.
    const int index = -9 + 3 * b;
    std::vector<double> seriesMeans;
    for (int p = 0; p < 3; ++p) {
      // Both seconds of a cycle are equal, so one reading can stand for the mean of its cycle.
      seriesMeans.push_back(
          Tenth(EnergyMean({object(0, p, b, 0), object(1, p, b, 0), object(2, p, b, 0)})));
    }
    const double grandO = Tenth(EnergyMean(seriesMeans));
    ASSERT_DOUBLE_EQ(Series(root, 1)->GetLevel(-1, b, -1), grandO) << b;
    // K1 comes from the means over all cycles and is then applied to every cycle alike. In the
    // second band 60.1 - 50 = 10.1 dB gives 0.4, and the 60.0 dB of the first cycle becomes 59.6
    // dB.
    const std::optional<double> k1 = ExpectedK1(grandO - base[b]);
    ExpectK1(*root, index, k1);
    const double correction = k1 ? Tenth(*k1) : 0.0;  // an invalid K1 adds nothing

    std::vector<double> positionMeans;
    for (int p = 0; p < 3; ++p) {
      std::vector<double> cycles;
      for (int c = 0; c < 3; ++c) {
        cycles.push_back(Tenth(object(c, p, b, 0) - correction));
        EXPECT_DOUBLE_EQ(root->GetLevel(p, b, c), cycles.back()) << p << b << c;
      }
      positionMeans.push_back(Tenth(EnergyMean(cycles)));
      EXPECT_DOUBLE_EQ(root->GetLevel(p, b, -1), positionMeans.back());
    }
    // The order is cycles first, then positions, with rounding after each. In the second band
    // 59.9, 59.6 and 59.6 give 59.7 dB, and with 20.0 dB of surface the band power is 79.7 dB.
    bandMeans.push_back(Tenth(EnergyMean(positionMeans)));
    EXPECT_DOUBLE_EQ(root->GetLevel(-1, b, -1), bandMeans.back());
    EXPECT_DOUBLE_EQ(root->GetCorrection(-1, index), Tenth(bandMeans.back() + TenLgS(area)));
  }
  EXPECT_TRUE(root->GetCorrectionUsed(0));
  // Band totals per position and cycle, and the total sound power.
  for (int c = 0; c < 3; ++c) {
    std::vector<double> bands;
    for (int b = 0; b < 4; ++b) bands.push_back(root->GetLevel(0, b, c));
    // Bands are added as energies, not averaged. The total counts as included although the last
    // band has no valid K1.
    EXPECT_DOUBLE_EQ(root->GetLevel(0, -1, c), Tenth(EnergySum(bands)));
    EXPECT_TRUE(root->IsIncluded(0, -1, c));
  }
  // The total is built from the rounded band means: 62.8, 59.7, 65.1 and 38.1 dB sum to 67.8 dB,
  // which gives LwA = 87.8 dB.
  const double total = Tenth(EnergySum(bandMeans));
  EXPECT_DOUBLE_EQ(root->GetLevel(-1, -1, -1), total);
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(total + TenLgS(area)));
}

TEST_F(SoundPowerTest, OneThirdOctaveWithSingleChannelBackgroundAndPositionCountedTwice) {
  TLayout layout;
  layout.bandType = btThirdOctave;
  layout.bandMin = -1;  // 800 Hz, 1 kHz, 1.25 kHz
  layout.bandCount = 3;
  layout.positions = 4;
  layout.seconds = 2;
  layout.standard = ts3744_1995;
  // This text counts positions from 1, so "2" is index 1. The single background channel set below
  // counts from 0 and is therefore a different position.
  layout.countedTwice = "2";
  TData* root = NewObject(layout);
  TData& background = *Series(root, 0);
  background.SetUseSingleChannel(true);
  background.SetNumSingleChannel(2);
  // Environmental correction given for the 1 kHz octave only, microphone
  // correction for 800 Hz only.
  root->SetCorrectionUsed(1, true);
  root->SetCorrection(1, 0, 0.7);
  root->SetCorrectionUsed(2, true);
  root->SetCorrection(2, -1, 0.2);
  // The octave's 0.7 dB reaches all three of its one-third octaves, and 800 Hz adds its own 0.2.
  // The microphone correction does not spread, because 800 Hz is not an octave index.
  const std::array<double, 3> spectral = {0.9, 0.7, 0.7};

  // The bases put each band into a different case: the differences 8.5, 17.5 and 5.5 dB lead to
  // the formula (0.7), to 0 and to the fixed 1.3.
  const std::array<double, 3> base = {50, 42, 55};
  auto bg = [&](int, int b, int s) { return base[b] + 0.2 * s; };
  auto object = [](int p, int b, int s) { return 55.0 + 2 * p + b + 0.5 * s; };
  Fill(background, bg);
  // The series is complete with a single channel filled, as the other positions are not expected
  // to deliver anything.
  ASSERT_TRUE(background.Complete());
  Fill(*Series(root, 1), object);

  const std::vector<int> weighted = {0, 1, 1, 2, 3};  // position 2 (index 1) counted twice
  std::vector<double> bandMeans;
  for (int b = 0; b < 3; ++b) {
    // The one measured channel stands for the whole surface, so its mean is the grand mean without
    // any averaging over positions.
    const double grandB = Tenth(EnergyMean({bg(2, b, 0), bg(2, b, 1)}));
    EXPECT_DOUBLE_EQ(background.GetLevel(-1, b, -1), grandB);
    std::vector<double> positions, positionsO;
    // The doubled position weighs twice in the mean that K1 is based on, and again in the mean of
    // the corrected levels. For 800 Hz the five values 55.3, 57.3, 57.3, 59.3 and 61.3 give 58.6
    // dB.
    for (int p : weighted)
      positionsO.push_back(Tenth(EnergyMean({object(p, b, 0), object(p, b, 1)})));
    const double grandO = Tenth(EnergyMean(positionsO));
    const std::optional<double> k1 = ExpectedK1(grandO - grandB);
    ExpectK1(*root, -1 + b, k1);
    for (int p : weighted) {
      const double level =
          Tenth(Tenth(EnergyMean({object(p, b, 0), object(p, b, 1)})) - Tenth(*k1) - spectral[b]);
      EXPECT_DOUBLE_EQ(root->GetLevel(p, b, 0), level) << p << b;
      positions.push_back(level);
    }
    bandMeans.push_back(Tenth(EnergyMean(positions)));
    EXPECT_DOUBLE_EQ(root->GetLevel(-1, b, -1), bandMeans.back()) << b;
    EXPECT_DOUBLE_EQ(root->GetCorrection(-1, -1 + b),
                     Tenth(bandMeans.back() + TenLgS(Hemisphere(2))));
  }
  const double total = Tenth(EnergySum(bandMeans));
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(total + TenLgS(Hemisphere(2))));
}

TEST_F(SoundPowerTest, SecondBackgroundOfTransformerStandard) {
  struct TCase {
    double background1, background2;
  };
  // Both orders are run because the lower background has to win wherever it stands. 52 - 45 = 7 dB
  // gives K1 = 1.0, and 16 m² add 12.0 dB, so LwA is 63.0 dB both times.
  for (const TCase c : {TCase{45.0, 47.0}, TCase{47.0, 45.0}}) {
    TLayout layout;
    layout.standard = ts60076_2017;
    layout.areaType = 6;  // contour: Dim_Z × (Dim_X + Dim_Y) = 2 × (4 + 4)
    TData* root = NewObject(layout);
    // This standard has three series: the first background, the object and the second background,
    // in that order.
    ASSERT_EQ(ws.SeriesOf(root).size(), 3u);
    Fill(*Series(root, 0), [&](int, int, int) { return c.background1; });
    Fill(*Series(root, 1), [](int, int, int) { return 52.0; });
    EXPECT_FALSE(root->HasLwA());  // the second background is still missing
    Fill(*Series(root, 2), [&](int, int, int) { return c.background2; });
    const double k1 = Tenth(IsoK1(52.0 - 45.0));
    EXPECT_DOUBLE_EQ(root->GetK1A(), k1) << c.background1;
    EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(52.0 - k1 + TenLgS(2 * (4 + 4))));
  }
}

TEST_F(SoundPowerTest, BandWithoutLevelsStaysOutOfTheTotals) {
  TLayout layout;
  layout.bandType = btOctave;
  layout.bandMin = -3;  // 500 Hz, 1 kHz
  layout.bandCount = 2;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout);
  TData& objectSeries = *Series(root, 1);
  Fill(*Series(root, 0), [](int, int, int) { return 30.0; });
  Fill(objectSeries, [](int p, int b, int) { return 60.0 + 5 * b + p; });
  // The user drops the 1 kHz band everywhere: the results follow at once.
  for (int p = 0; p < 2; ++p) objectSeries.SetIncluded(p, 1, false, 0);
  // A band without any included level has its power unset, which is a different state from a zero
  // or an invalid correction.
  EXPECT_FALSE(root->IsCorrectionSet(-1, 0));
  EXPECT_FALSE(root->IsIncluded(0, 1, 0));
  for (int p = 0; p < 2; ++p) {
    // The remaining band decides: the total counts although its last band is out.
    EXPECT_DOUBLE_EQ(root->GetLevel(p, -1, 0), 60.0 + p) << p;
    EXPECT_TRUE(root->IsIncluded(p, -1, 0)) << p;
  }
  // The background is 30 dB below the object, so K1 is 0 and the levels pass unchanged. 60 and 61
  // dB average to 60.5 dB, which gives 74.5 dB.
  const double lp = Tenth(EnergyMean({60.0, 61.0}));
  EXPECT_DOUBLE_EQ(root->GetCorrection(-1, -3), Tenth(lp + TenLgS(Hemisphere(2))));
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(lp + TenLgS(Hemisphere(2))));
  // A position without any band left has no total.
  objectSeries.SetIncluded(0, 0, false, 0);
  // With its last band gone, the first position leaves the average altogether. The result is the
  // 61 dB of the other position plus the surface, 75.0 dB, and not a mean with an empty value.
  EXPECT_FALSE(root->IsIncluded(0, -1, 0));
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(61.0 + TenLgS(Hemisphere(2))));
}

TEST_F(SoundPowerTest, TransformerStandardBandBelowBackground) {
  TLayout layout;
  layout.standard = ts60076_2017;
  layout.bandType = btOctave;
  layout.bandMin = -3;  // 500 Hz, 1 kHz
  layout.bandCount = 2;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout);
  // The second band lies 10 dB below both backgrounds, so no K1 exists for it, while the first
  // lies 10 dB above.
  const std::array<double, 2> object = {60.0, 40.0};
  Fill(*Series(root, 0), [](int, int, int) { return 50.0; });
  Fill(*Series(root, 1), [&](int, int b, int) { return object[b]; });
  Fill(*Series(root, 2), [](int, int, int) { return 50.0; });
  const double k1 = Tenth(IsoK1(10));
  ExpectK1(*root, -3, k1);
  ExpectK1(*root, 0, std::nullopt);
  EXPECT_DOUBLE_EQ(root->GetLevel(0, 0, 0), Tenth(60.0 - k1));
  // This differs from ts3744_2011, where a level with an invalid K1 is kept uncorrected.
  EXPECT_DOUBLE_EQ(root->GetLevel(0, 1, 0), 0.0);  // no level where K1 is invalid
  EXPECT_DOUBLE_EQ(root->GetCorrection(-1, -3), Tenth(60.0 - k1 + TenLgS(Hemisphere(2))));
  EXPECT_FALSE(root->IsCorrectionSet(-1, 0));
  // The empty band enters the sum as 0 dB, an energy of 1 against about 890,000 for 59.5 dB. The
  // total stays at 59.5 dB and LwA is 73.5 dB.
  EXPECT_DOUBLE_EQ(root->GetLwA(),
                   Tenth(EnergySum({Tenth(60.0 - k1), 0.0}) + TenLgS(Hemisphere(2))));
}

TEST_F(SoundPowerTest, TransformerStandardWithoutUsableBackgroundGivesNoResults) {
  TLayout layout;
  layout.standard = ts60076_2017;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout);
  TData& second = *Series(root, 2);
  Fill(*Series(root, 0), [](int, int, int) { return 45.0; });
  Fill(*Series(root, 1), [](int, int, int) { return 60.0; });
  Fill(second, [](int, int, int) { return 45.0; });
  ASSERT_TRUE(root->HasLwA());
  // Only the second background loses its readings. The first is still complete, yet this standard
  // needs both, so results already shown have to disappear.
  for (int p = 0; p < 2; ++p) second.SetIncluded(p, -1, false, 0);
  EXPECT_FALSE(second.IsIncluded(-1, -1, -1));
  EXPECT_FALSE(root->HasLwA());
  EXPECT_FALSE(root->HasK1A());
}

TEST_F(SoundPowerTest, PatternCalibratedAtOctavesOnly) {
  TLayout layout;
  layout.bandType = btThirdOctave;
  layout.bandMin = -4;  // 400 Hz .. 1.6 kHz
  layout.bandCount = 7;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout, true);
  // Calibration data and the difference from them belong to a pattern, which is why the object is
  // created as one.
  ASSERT_TRUE(root->Reference());
  root->SetCorrection(-2, -3, 85.0);
  root->SetCorrection(-2, 0, 88.0);
  root->SetRssLwA(92.0);
  Fill(*Series(root, 0), [](int, int, int) { return 20.0; });
  Fill(*Series(root, 1), [](int p, int b, int) { return 70.0 + b + p; });

  const double s = TenLgS(Hemisphere(2));
  // Indices -4 to -2 belong to the 500 Hz octave and -1 to 1 to the 1 kHz octave. At 400 Hz the
  // mean is 70.5 dB and the power 84.5 dB, which against 85.0 gives a difference of -0.5.
  for (int b = 0; b < 7; ++b) {
    const int index = -4 + b;
    const double lp = Tenth(EnergyMean({70.0 + b, 71.0 + b}));
    const double lw = Tenth(lp + s);
    ASSERT_DOUBLE_EQ(root->GetCorrection(-1, index), lw) << index;
    // The power of this band was still computed above. Only its difference has nothing to be
    // compared with and stays unset.
    if (index == 2) {  // its octave (2 kHz) has no calibration
      EXPECT_FALSE(root->IsCorrectionSet(-3, index));
      continue;
    }
    const double calibrated = index <= -2 ? 85.0 : 88.0;
    EXPECT_DOUBLE_EQ(root->GetCorrection(-3, index), Tenth(lw - calibrated)) << index;
  }
  EXPECT_DOUBLE_EQ(root->GetRssDiffA(), Tenth(root->GetLwA() - 92.0));
}

TEST_F(SoundPowerTest, OctavePatternCalibratedInOneThirdOctaves) {
  TLayout layout;
  layout.bandType = btOctave;
  layout.bandMin = -3;  // 500 Hz, 1 kHz
  layout.bandCount = 2;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout, true);
  root->SetCorrection(-2, -4, 80.0);
  root->SetCorrection(-2, -3, 82.0);
  root->SetCorrection(-2, -2, 81.0);
  root->SetCorrection(-2, 1, 84.0);  // 1.25 kHz alone stands for its octave
  Fill(*Series(root, 0), [](int, int, int) { return 20.0; });
  Fill(*Series(root, 1), [](int, int b, int) { return 70.0 + b; });
  const double s = TenLgS(Hemisphere(2));
  // The three calibrated one-third octaves add up as energies: 80, 82 and 81 dB give 85.8 dB. The
  // measured power is 84.0 dB, so the difference is -1.8.
  EXPECT_DOUBLE_EQ(root->GetCorrection(-3, -3),
                   Tenth(Tenth(70.0 + s) - Tenth(EnergySum({80, 82, 81}))));
  // One calibrated one-third octave is enough and is taken as it stands: 85.0 - 84.0 = 1.0.
  EXPECT_DOUBLE_EQ(root->GetCorrection(-3, 0), Tenth(Tenth(71.0 + s) - 84.0));
  EXPECT_FALSE(root->HasRssDiffA());  // no calibrated total
}

// Calibration cells far beyond any level (as a damaged file holds them) sum
// to no energy or to an infinite one: the octave has no calibrated level and
// its difference stays unset, the measured power stands.
TEST_F(SoundPowerTest, OctavePatternCalibratedBeyondAnyLevel) {
  // 500 Hz and 1 kHz
  const TLayout layout{
      .bandType = btOctave, .bandMin = -3, .bandCount = 2, .positions = 2, .seconds = 1};
  TData* root = NewObject(layout, true);
  // Ten to the power of -400 underflows a double to zero, and to the power of 400 it overflows to
  // infinity. Neither sum has a finite level.
  for (int index : {-4, -3, -2}) root->SetCorrection(-2, index, -4000.0);  // energy 0
  root->SetCorrection(-2, 1, 4000.0);                                     // energy infinite
  // The extreme values are stored as given, so it is the summing that has to refuse them.
  ASSERT_TRUE(root->IsCorrectionSet(-2, -3));
  ASSERT_TRUE(root->IsCorrectionSet(-2, 1));
  Fill(*Series(root, 0), [](int, int, int) { return 20.0; });
  Fill(*Series(root, 1), [](int, int b, int) { return 70.0 + b; });
  for (int index : {-3, 0}) {
    EXPECT_TRUE(root->IsCorrectionSet(-1, index)) << index;
    // Unset and invalid are separate states, and both are checked because the difference must not
    // be left with the invalid marker either.
    EXPECT_FALSE(root->IsCorrectionSet(-3, index)) << index;
    EXPECT_FALSE(root->IsCorrectionInvalid(-3, index)) << index;
  }
}

TEST_F(SoundPowerTest, ResultsWaitForTheLastInclusionChange) {
  TLayout layout;
  layout.positions = 2;
  layout.seconds = 2;
  TData* root = NewObject(layout);
  Fill(*Series(root, 0), [](int, int, int) { return 40.0; });
  TData& objectSeries = *Series(root, 1);
  Fill(objectSeries, [](int p, int, int) { return 60.0 + 10 * p; });
  const double before = root->GetLwA();
  // The flag holds back the calculation while several readings change. LwA stays at 81.4 dB, the
  // value with both positions, even after the second position has lost all its readings.
  power.InclusionBulkChange = true;
  objectSeries.SetIncluded(1, -1, false, 0);
  objectSeries.SetIncluded(1, -1, false, 1);
  EXPECT_DOUBLE_EQ(root->GetLwA(), before);
  power.InclusionBulkChange = false;
  // The flag has to be cleared before this call, which then computes once for both changes and
  // leaves the 60 dB position alone to decide.
  power.RecalcResultsIfComplete(&objectSeries);
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(60.0 + TenLgS(Hemisphere(2))));  // K1 = 0 above 15 dB
  EXPECT_FALSE(root->IsIncluded(1, -1, 0));
}

// --- The command "Oblicz moc akustyczną" ------------------------------------------------

class PowerCommandTest : public test::PowerFixture {
 protected:
  TData* SmallObject(TStandard standard = ts3744_2011) {
    TLayout layout;
    layout.positions = 2;
    layout.seconds = 1;
    layout.standard = standard;
    return NewObject(layout);
  }
  void FillAll(TData* root) {
    for (TData* series : ws.SeriesOf(root)) {
      // 60 dB against 40 dB keeps K1 at 0.0 in tenths, so later changes of LwA come from K2A
      // alone. A second background is filled too where the standard has one.
      Fill(*series, [series](int, int, int) { return series->Background() ? 40.0 : 60.0; });
    }
  }
};

TEST_F(PowerCommandTest, SaysWhichSeriesIsMissing) {
  const std::string end = "\r\nObliczenie mocy akustycznej nie jest możliwe.";
  struct TCase {
    TStandard standard;
    std::vector<int> filled;
    std::string text;
  };
  // The numbers are series indices, with the object at 1. With nothing measured the message is
  // general; otherwise it names the missing series, and the backgrounds are numbered only where
  // there are two.
  const TCase cases[] = {
      {ts3744_2011, {}, "Pomiary ciśnienia akustycznego nie zostały zakończone."},
      {ts3744_2011, {1}, "Nie zostały zakończone pomiary ciśnienia akustycznego tła."},
      {ts3744_2011, {0}, "Nie zostały zakończone pomiary ciśnienia akustycznego obiektu."},
      {ts60076_2017, {1, 2}, "Nie zostały zakończone pomiary ciśnienia akustycznego tła#1."},
      {ts60076_2017, {0, 1}, "Nie zostały zakończone pomiary ciśnienia akustycznego tła#2."},
  };
  for (const TCase& c : cases) {
    TData* root = SmallObject(c.standard);
    for (int i : c.filled) Fill(*Series(root, i), [](int, int, int) { return 50.0; });
    script.Then(ansYes);
    EXPECT_EQ(CalculateSoundPower(power, root), TPowerCommandResult::Incomplete);
    EXPECT_EQ(script.Last().text, c.text + end);
    EXPECT_EQ(script.Last().caption, "Błąd");
    EXPECT_EQ(script.Last().buttons, TButtons::Ok);
    // Without questions nothing is shown.
    EXPECT_EQ(CalculateSoundPower(power, root, false), TPowerCommandResult::Incomplete);
    // The count is still one, so the silent call returned its result without a message. The script
    // is cleared for the next case so that counting starts again.
    EXPECT_EQ(script.Asked().size(), 1u);
    script.Clear();
  }
}

TEST_F(PowerCommandTest, AsksBeforeOverwritingResults) {
  TData* root = SmallObject();
  FillAll(root);
  ASSERT_TRUE(root->HasLwA());
  const double first = root->GetLwA();
  // Changing K2A does not recompute LwA by itself. The stored result is now out of date, which
  // lets the test tell a declined command from one that ran.
  root->SetK2A(1.0);

  script.Then(ansNo);
  EXPECT_EQ(CalculateSoundPower(power, root), TPowerCommandResult::Declined);
  EXPECT_EQ(script.Last().caption, "Oblicz moc akustyczną");
  EXPECT_EQ(script.Last().buttons, TButtons::YesNo);
  EXPECT_EQ(script.Last().text,
            "Jest już określona moc akustyczna obiektu\r\nna podstawie przeprowadzonych "
            "pomiarów.\r\nMoże być ona obliczona ponownie.\r\nZostanie wygenerowany nowy "
            "RAPORT,\r\na jego tekst automatyczny będzie nadpisany.\r\nCzy chcesz kontynuować?");
  EXPECT_DOUBLE_EQ(root->GetLwA(), first);

  script.Then(ansYes);
  EXPECT_EQ(CalculateSoundPower(power, root), TPowerCommandResult::Computed);
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(first - 1.0));

  root->SetK2A(2.0);
  // Without questions the existing result is overwritten straight away. The new K2A replaces the
  // old one, so 2.0 comes off the first value and not 3.0.
  EXPECT_EQ(CalculateSoundPower(power, root, false), TPowerCommandResult::Computed);
  EXPECT_DOUBLE_EQ(root->GetLwA(), Tenth(first - 2.0));
}

TEST_F(PowerCommandTest, KeepsTheTimesOfTheMeasurement) {
  TData* root = SmallObject();
  FillAll(root);
  // The times are set after filling, because storing readings could change them. The second value
  // is the last change, and the command must leave it alone although it writes results.
  for (TData* e : ws.FileElements(root)) e->LoadTimes(1.0, 2.0);
  // With LwA unset there is no result to overwrite, so the command runs without an answer prepared
  // in the script.
  root->SetLwA(kUnsetValue);
  EXPECT_EQ(CalculateSoundPower(power, root), TPowerCommandResult::Computed);
  EXPECT_TRUE(root->HasLwA());
  for (TData* e : ws.FileElements(root)) {
    EXPECT_EQ(e->LastChangeTime(), 2.0);
    // The recomputing state must be over on every element once the command returns, not just on
    // the object.
    EXPECT_FALSE(e->Recomputing());
  }
}

TEST_F(PowerCommandTest, OnlyForAWritableObject) {
  TData* root = SmallObject();
  FillAll(root);
  // The object is completely measured, so the refusal comes from passing a series instead of the
  // object itself.
  EXPECT_EQ(CalculateSoundPower(power, Series(root, 0)), TPowerCommandResult::NotAllowed);
  // The read-only switch acts on the current element, so the object has to be selected first.
  ws.SetCurrentElement(root);
  ws.ToggleReadOnly();
  EXPECT_EQ(CalculateSoundPower(power, root), TPowerCommandResult::NotAllowed);
}

TEST_F(PowerCommandTest, ClearingResultsOfAPattern) {
  TLayout layout;
  layout.positions = 2;
  layout.seconds = 1;
  TData* root = NewObject(layout, true);
  root->SetRssLwA(80.0);
  FillAll(root);
  ASSERT_TRUE(root->HasRssDiffA());
  int announced = 0;
  // Only calls that pass the object itself are counted. The clearing below starts from a series,
  // so this shows that it finds its object and announces it exactly once.
  power.OnResultsChanged = [&](TData* object) { announced += object == root; };
  power.ClearResults(Series(root, 1));
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(root->HasLwA());
  EXPECT_FALSE(root->HasK1A());
  EXPECT_FALSE(root->HasRssDiffA());
  EXPECT_TRUE(root->HasRssLwA());  // the calibration is the user's
}

}  // namespace
}  // namespace phonix
