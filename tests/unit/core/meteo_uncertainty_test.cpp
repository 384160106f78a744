// The meteorological corrections C1, C2 and the expanded uncertainty U of the
// total, against the formulas worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/meteo_corrections.h"
#include "core/number_format.h"
#include "core/uncertainty.h"
#include "power_fixture.h"

namespace phonix::test {
namespace {

struct TMeteoCase {
  double temperature;  // °C
  double pressure;     // hPa
  double C1, C2;       // dB
};

// C1 = -10·lg(ps/101,325) + 5·lg((273,15 + θ)/314), C2 = ... + 15·lg((273,15 + θ)/296).
TEST(MeteoCorrections, FollowTheFormulas) {
  const TMeteoCase cases[] = {
      // The reference conditions of the radiation impedance: only the θ0 term is left.
      {23, 1013.25, 5 * std::log10(296.15 / 314), 15 * std::log10(296.15 / 296)},
      // 40,85 °C is θ0 itself: C1 is 0 at the reference pressure.
      {40.85, 1013.25, 0, 15 * std::log10(314.0 / 296)},
      // Half the reference pressure adds 10·lg 2 = 3,01 dB to both.
      {22.85, 506.625, 10 * std::log10(2.0) + 5 * std::log10(296.0 / 314), 10 * std::log10(2.0)},
      // Cold and low pressure, as in a hall in the mountains in winter.
      {-10, 900, -10 * std::log10(90 / 101.325) + 5 * std::log10(263.15 / 314),
       -10 * std::log10(90 / 101.325) + 15 * std::log10(263.15 / 296)},
  };
  for (const TMeteoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " °C, " << c.pressure << " hPa");
    const std::optional<TMeteoCorrections> result = MeteoCorrections(c.temperature, c.pressure);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->C1, c.C1, 1e-9);
    EXPECT_NEAR(result->C2, c.C2, 1e-9);
  }
  // 23 °C, 1013,25 hPa: 5·lg(296,15/314) = -0,127 and 15·lg(296,15/296) =
  // 15 · 0,00022 = 0,0033, printed as -0,1 and 0,0 dB.
  const TMeteoCorrections room = *MeteoCorrections(23, 1013.25);
  EXPECT_NEAR(room.C1, -0.127, 0.0005);
  EXPECT_NEAR(room.C2, 0.0033, 0.0001);
  EXPECT_EQ(FormatF1(room.C1), "-0,1");
  EXPECT_EQ(FormatF1(room.C2), "0,0");
}

// -0,137 and -0,029 are shown as -0,1 and 0,0: their sum is -0,1, not -0,17 to -0,2.
TEST(MeteoCorrections, ShownSumAddsTheShownValues) {
  EXPECT_NEAR(ShownSum({-0.137, -0.029}), -0.1, 1e-12);
  EXPECT_NEAR(ShownSum({0.26, 0.26}), 0.6, 1e-12);
  EXPECT_NEAR(ShownSum(*MeteoCorrections(23, 1013.25)), -0.1, 1e-12);
}

TEST(MeteoCorrections, NoValueWhereTheLogarithmHasNone) {
  EXPECT_FALSE(MeteoCorrections(20, 0));
  EXPECT_FALSE(MeteoCorrections(-273.15, 1013));
  EXPECT_FALSE(MeteoCorrections(-300, 1013));
}

TEST(Uncertainty, ExpandedFromBothDeviations) {
  EXPECT_DOUBLE_EQ(ExpandedUncertainty(1.5, std::nullopt), 3.0);
  EXPECT_DOUBLE_EQ(ExpandedUncertainty(3.0, std::nullopt), 6.0);
  EXPECT_DOUBLE_EQ(ExpandedUncertainty(1.5, 2.0), 5.0);  // 2·√(2,25 + 4)
  EXPECT_DOUBLE_EQ(ExpandedUncertainty(0, 0.4), 0.8);
  EXPECT_EQ(UncertaintyLine(92.5, 3.0), "LwA = 92,5 dB, U = 3,0 dB (k = 2)");
}

TEST(Uncertainty, SigmaR0PerStandard) {
  const TSigmaR0 defaults;
  EXPECT_EQ(defaults.For(ts3744_1995), 1.5);
  EXPECT_EQ(defaults.For(ts3744_2011), 1.5);
  EXPECT_EQ(defaults.For(ts3746_2011), 3.0);
  EXPECT_FALSE(defaults.For(ts60076_2017));
  const TSigmaR0 lab{1.0, 1.2, 2.5};
  EXPECT_EQ(lab.For(ts3744_1995), 1.0);
  EXPECT_EQ(lab.For(ts3744_2011), 1.2);
  EXPECT_EQ(lab.For(ts3746_2011), 2.5);
}

// Measured objects: the corrections need the standard and both conditions, σomc
// two or more cycles.
class MeteoUncertaintyObject : public PowerFixture {
 protected:
  TData* Measured(TStandard standard, int cycles) {
    TData* root = NewObject({.positions = 2, .seconds = 2, .cycles = cycles, .standard = standard});
    FillSeries(*Series(root, 0), [](int, int, int, int) { return 40.0; });
    FillSeries(*Series(root, 1), [](int c, int, int, int) { return 80.0 + 2 * c; });
    EXPECT_TRUE(root->HasLwA());
    return root;
  }
};

TEST_F(MeteoUncertaintyObject, CorrectionsNeedTheStandardAndBothConditions) {
  struct TCase {
    TStandard standard;
    bool temperature, pressure;
    const char* missing;
  };
  const TCase cases[] = {
      {ts3744_2011, true, true, ""},
      {ts3744_2011, false, true, "nie wyznaczono: brak temperatury / ciśnienia"},
      {ts3744_2011, true, false, "nie wyznaczono: brak temperatury / ciśnienia"},
      {ts3744_1995, true, true, "nie wyznaczono: tylko dla PN-EN\u00A0ISO\u00A03744 :2011"},
      {ts3746_2011, true, true, "nie wyznaczono: tylko dla PN-EN\u00A0ISO\u00A03744 :2011"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << StandardName(c.standard) << " " << c.temperature << " "
                                    << c.pressure);
    TData* root = NewObject({.standard = c.standard});
    if (c.temperature) root->SetTemperature(23);
    if (c.pressure) root->SetPressure(1013.3);
    EXPECT_EQ(MeteoCorrectionsOf(*root).has_value(), *c.missing == '\0');
    EXPECT_EQ(MeteoMissingText(*root), c.missing);
  }
  TData* root = NewObject({});
  root->SetTemperature(20);
  root->SetPressure(0);
  EXPECT_EQ(MeteoMissingText(*root), "nie wyznaczono: nieprawidłowa temperatura / ciśnienie");
}

// Cycles of 80 and 82 dB: their energy mean 81,1 dB, deviation
// √((80 - 81,1)² + (82 - 81,1)²) = 1,42, kept as 1,4 dB.
TEST_F(MeteoUncertaintyObject, SigmaOmcFromTwoOrMoreCycles) {
  TData* twoCycles = Measured(ts3744_2011, 2);
  ASSERT_TRUE(SigmaOmcOf(*twoCycles));
  EXPECT_NEAR(*SigmaOmcOf(*twoCycles), 1.4, 1e-9);
  const std::optional<TUncertainty> u = UncertaintyOf(*twoCycles, TSigmaR0{});
  ASSERT_TRUE(u);
  EXPECT_EQ(u->sigmaR0, 1.5);
  EXPECT_NEAR(u->U, 2 * std::sqrt(1.5 * 1.5 + 1.4 * 1.4), 1e-9);

  const std::optional<TUncertainty> one = UncertaintyOf(*Measured(ts3746_2011, 1), TSigmaR0{});
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->sigmaOmc);
  EXPECT_DOUBLE_EQ(one->U, 6.0);

  EXPECT_FALSE(UncertaintyOf(*NewObject({.standard = ts60076_2017}), TSigmaR0{}));
}

}  // namespace
}  // namespace phonix::test
