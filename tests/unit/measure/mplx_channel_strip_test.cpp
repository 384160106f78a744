// The strip as the device panel drives it: colours of asked-for and confirmed
// channels, and which changes are handed on to the multiplexer.
#include "measure/mplx_channel_strip.h"

#include <gtest/gtest.h>

#include <vector>

#include "measure/mplx.h"

namespace phonix {
namespace {

class MplxChannelStripTest : public ::testing::Test {
 protected:
  MplxChannelStripTest() {
    strip.SetCount(5);
    strip.SetUsedMask(0b11111);
    adapter.OnChannelChosen = [this](int channel) { chosen.push_back(channel); };
  }
  TLEDColor Color(int i) { return strip.Channels(i)->LEDColor(); }

  TMplx strip;
  TMplxChannelStrip adapter{strip};
  std::vector<int> chosen;
};

TEST_F(MplxChannelStripTest, AChannelTheUserLightsIsAskedForInRedUntilConfirmed) {
  adapter.SetIndex(1);
  EXPECT_EQ(Color(1), TLEDColor::Green);
  strip.Channels(3)->ClickLEDToggle();
  EXPECT_EQ(chosen, (std::vector<int>{3}));
  EXPECT_EQ(Color(3), TLEDColor::Red);
  EXPECT_EQ(Color(1), TLEDColor::Green);
  adapter.SetIndex(3);  // the multiplexer reports it
  EXPECT_EQ(Color(3), TLEDColor::Green);
  strip.Channels(3)->ClickLEDToggle();  // put off by the user
  EXPECT_EQ(chosen, (std::vector<int>{3, -1}));
}

TEST_F(MplxChannelStripTest, ThePanelsOwnMovesAreNotHandedOn) {
  adapter.SetIndex(0);
  EXPECT_TRUE(adapter.SelectNext());
  EXPECT_EQ(adapter.Index(), 1);
  EXPECT_EQ(Color(1), TLEDColor::Red);
  EXPECT_TRUE(adapter.SelectPrevious());
  adapter.SetIndex(-1);
  EXPECT_EQ(adapter.Index(), -1);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(MplxChannelStripTest, PresenceAndUse) {
  adapter.SetIndex(2);
  adapter.SetPresent(2, false);
  EXPECT_FALSE(adapter.Present(2));
  EXPECT_FALSE(adapter.Used(2));
  EXPECT_EQ(adapter.Index(), -1);
  adapter.SetUsed(2, true);  // refused while missing
  EXPECT_FALSE(adapter.Used(2));
  adapter.SetPresent(2, true);
  adapter.SetUsed(2, true);
  adapter.SetUsed(4, false);
  EXPECT_EQ(adapter.UsedCount(), 4);
  EXPECT_EQ(strip.UsedMask(), 0b01111u);
  adapter.SetPresent(7, true);  // beyond the strip: nothing
  EXPECT_FALSE(adapter.Present(7));
  EXPECT_FALSE(adapter.Used(7));
  adapter.SetEnabled(false);
  EXPECT_FALSE(strip.Enabled());
}

}  // namespace
}  // namespace phonix
