// The meter state: the range table and what a reset keeps.

#include <gtest/gtest.h>

#include "devices/meter/meter_state.h"

namespace phonix {
namespace {

struct TRangeCase {
  TMeterType type;
  int mode;
  int range;
  float top;
};

// Pins what odd arguments give: for mtQlm5Serial, mode -1 reads 95 at range 0 as mmLevel does, and
// level range 7 gives 135; for mtSvan, level range 0 gives the 80 of range 1, and 9 gives 140. The
// tops are whole numbers a float holds exactly, so EXPECT_EQ needs no tolerance.
TEST(RangeTopTest, TableWithItsLookupRules) {
  const TRangeCase cases[] = {
      {mtQlm5Serial, mmLevel, 0, 95},  {mtQlm5Usb, mmLevel, 3, 135},    {mtQlm5Serial, mmOctave, 0, 75},
      {mtQlm5Serial, mmThirdOctave, 1, 95}, {mtQlm5Serial, 3, 2, 125}, {mtQlm5Serial, -1, 0, 95},
      {mtQlm5Serial, 9, 0, 105},     {mtQlm5Serial, mmLevel, 7, 135},  {mtQlm9, mmLevel, 0, 100},
      {mtQlm9, mmOctave, 1, 140},    {mtSvan, mmLevel, 1, 80},         {mtSvan, mmOctave, 4, 140},
      {mtSvan, mmLevel, 0, 80},      {mtSvan, mmLevel, 9, 140},
  };
  for (const TRangeCase& c : cases) {
    EXPECT_EQ(RangeTop(c.type, c.mode, c.range), c.top) << c.type << " " << c.mode << " " << c.range;
  }
}

// Fills fields with values unlike the ones a reset writes, such as lastElapsed 17 against -1, so a
// test can tell a kept field from a cleared one.
TMeterState Identified() {
  TMeterState state;
  state.identified = true;
  state.infoText = "QLM-5\r\nV 2.3.0020";
  state.versionText = "2.3.0020";
  state.versionNumber = 230020;
  state.shouldMeasure = true;
  state.optionsRead = true;
  state.options = {true, false};
  state.requestedByUser = 2;
  state.configured = true;
  state.measuring = true;
  state.synchronised = true;
  state.lastElapsed = 17;
  state.mode = mmOctave;
  return state;
}

TEST(ResetMeterStateTest, KeepsIdentificationOptionsAndRequestClearsTheRest) {
  TMeterState state = Identified();
  ResetMeterState(state, mtQlm5Serial, mmThirdOctave);
  EXPECT_TRUE(state.identified);
  EXPECT_EQ(state.infoText, "QLM-5\r\nV 2.3.0020");
  EXPECT_EQ(state.versionNumber, 230020u);
  EXPECT_TRUE(state.shouldMeasure);
  EXPECT_TRUE(state.optionsRead);
  EXPECT_TRUE(state.options.octave);
  EXPECT_EQ(state.requestedByUser, 2);
  EXPECT_FALSE(state.configured);
  EXPECT_FALSE(state.measuring);
  EXPECT_FALSE(state.synchronised);
  EXPECT_EQ(state.lastElapsed, -1);
  EXPECT_EQ(state.mode, kMeterModeUnknown);
  EXPECT_TRUE(state.forcing);
  EXPECT_EQ(state.svanBandMode, 4);
  EXPECT_EQ(state.lowestBand, -16);
  EXPECT_EQ(state.highestBand, 12);
  EXPECT_EQ(state.rangeCount, 3);
  EXPECT_EQ(state.dynamicRange, (std::array<int, 3>{80, 70, 70}));
  EXPECT_EQ(state.Qlm5RequestedBlock(), (std::array<uint8_t, 8>{2, 3, 1, 0, 0, 59, 59, 99}));
}

TEST(ResetMeterStateTest, UnidentifiedMeterLosesItsRequestFlags) {
  TMeterState state = Identified();
  // Only this flag is changed before the reset, so infoText and shouldMeasure are still set going
  // in, and their loss shows that the reset cleared them.
  state.identified = false;
  ResetMeterState(state, mtQlm9, 7);  // band type clamped to 2
  EXPECT_TRUE(state.infoText.empty());
  EXPECT_FALSE(state.shouldMeasure);
  EXPECT_EQ(state.requestedMode, mmThirdOctave);
  EXPECT_EQ(state.rangeCount, 2);
  EXPECT_EQ(state.dynamicRange, (std::array<int, 3>{95, 95, 95}));
}

TEST(ResetMeterStateTest, SvanDefaults) {
  TMeterState state = Identified();
  // Changed first, since an untouched default would pass even if the reset never wrote the setup.
  state.svanSetup.level = "changed";
  ResetMeterState(state, mtSvan, mmOctave);
  EXPECT_EQ(state.svanSetup.level, kSvanLevelSetup);
  // The state is identified here too, yet the user's request of 2 is dropped, where the reset for
  // mtQlm5Serial keeps it.
  EXPECT_EQ(state.requestedByUser, 0);
  EXPECT_EQ(state.svanBandMode, 3);
  EXPECT_EQ(state.lowestBand, -28);
  EXPECT_EQ(state.highestBand, 13);
  EXPECT_EQ(state.rangeCount, 4);
  // dynamicRange has three entries whatever rangeCount says, here 4, so rangeCount must not be
  // used to bound an index into it.
  EXPECT_EQ(state.dynamicRange, (std::array<int, 3>{70, 70, 70}));
}

}  // namespace
}  // namespace phonix
