// The multiplexer channel strip: lit channel, used set, stepping and events.
#include "measure/mplx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phonix {
namespace {

// A strip of n channels, all used, with its events recorded as short strings.
class MplxTest : public ::testing::Test {
 protected:
  // Count and mask are set before the handlers are attached, so the setup records no events. The
  // default mask has all 32 bits set; bits beyond the count are ignored, so it means every channel
  // is used.
  void Make(int count, std::uint32_t used = 0xFFFFFFFF) {
    strip.SetCount(count);
    strip.SetUsedMask(used);
    // The new index is read from the strip inside the handler, so each string also shows that
    // Index has already moved when OnChange is raised.
    strip.OnChange = [this](TMplx*, int indexOld) {
      events.push_back("change " + std::to_string(strip.Index()) + " from " +
                       std::to_string(indexOld));
    };
    // Only the count is recorded here; tests that care which channels are used compare UsedMask as
    // well.
    strip.OnChangeUsed = [this](TMplx*) {
      events.push_back("used " + std::to_string(strip.UsedCount()));
    };
  }
  TOneMplx& Channel(int i) { return *strip.Channels(i); }

  TMplx strip;
  std::vector<std::string> events;
};

TEST_F(MplxTest, CountIsClampedAndChannelsAreNumbered) {
  // A strip has three channels before SetCount is called.
  EXPECT_EQ(strip.Count(), 3);
  strip.SetCount(0);
  EXPECT_EQ(strip.Count(), 1);
  strip.SetCount(40);
  EXPECT_EQ(strip.Count(), 32);
  // Numbers start at 1 while indexes start at 0; an index outside 0..31 gives null instead of
  // being clamped.
  EXPECT_EQ(strip.Channels(31)->Number(), 32);
  EXPECT_EQ(strip.Channels(32), nullptr);
  EXPECT_EQ(strip.Channels(-1), nullptr);
  EXPECT_EQ(strip.Width(), 32 * 20);
  EXPECT_EQ(strip.Height(), 71);
  // Hiding the manual LED control takes 20 off the height (71 to 51) and reaches the single
  // channels too.
  strip.SetLEDManual(false);
  EXPECT_EQ(strip.Height(), 51);
  EXPECT_FALSE(strip.Channels(5)->LEDManual());
}

TEST_F(MplxTest, ShrinkingDropsTheLitAndUsedChannelsItFrees) {
  Make(19);
  strip.SetIndex(17);
  events.clear();
  // Channels 10..18 go, the lit 17 among them. The ten low bits stay used, 0x3FF, and the lit
  // channel is reported before the used set.
  strip.SetCount(10);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(strip.UsedCount(), 10);
  EXPECT_EQ(strip.UsedMask(), 0x3FFu);
  EXPECT_EQ(events, (std::vector<std::string>{"change -1 from 17", "used 10"}));
}

TEST_F(MplxTest, IndexLightsOnlyUsableChannels) {
  Make(19, 0b1111011);  // channel 2 (0-based) not used
  strip.SetIndex(2);
  // The last index of 19 channels is 18, so 19 is refused like an unused channel, without an
  // event.
  strip.SetIndex(19);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_TRUE(events.empty());
  // Disabling a used channel raises a used event, hence the clear that follows.
  Channel(3).SetEnabled(false);
  events.clear();
  strip.SetIndex(3);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_TRUE(events.empty());
  strip.SetIndex(4);
  // A negative index puts the lit channel out and is reported as -1.
  strip.SetIndex(-5);
  EXPECT_EQ(events, (std::vector<std::string>{"change 4 from -1", "change -1 from 4"}));
}

TEST_F(MplxTest, LightingAnotherChannelSwitchesTheLitOneOffQuietly) {
  Make(19);
  strip.SetIndex(1);
  events.clear();
  strip.SetIndex(4);
  EXPECT_EQ(strip.Index(), 4);
  EXPECT_FALSE(Channel(1).LEDON());
  EXPECT_TRUE(Channel(4).LEDON());
  // Channel 2's own notification would have reset Index through the strip.
  EXPECT_EQ(events, (std::vector<std::string>{"change 4 from 1"}));
  // It is not reported later either.
  Channel(1).SetLEDON(false);
  // Channel 1 is already dark, so putting it off again adds no event.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(MplxTest, UserTogglesReachTheStrip) {
  Make(5);
  Channel(2).ClickLEDToggle();
  EXPECT_EQ(strip.Index(), 2);
  // Taking the lit channel out of use first darkens it, then reports the used count.
  Channel(2).ClickUseCheck();
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(strip.UsedMask(), 0b11011u);
  Channel(2).ClickLEDToggle();  // unused: stays dark
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"change 2 from -1", "change -1 from 2", "used 4"}));
}

TEST_F(MplxTest, DisablingAUsedLitChannelTakesItOutWithBothEvents) {
  Make(19);
  strip.SetIndex(6);
  events.clear();
  Channel(6).SetEnabled(false);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(strip.UsedCount(), 18);
  EXPECT_FALSE(Channel(6).Used());
  EXPECT_EQ(events, (std::vector<std::string>{"change -1 from 6", "used 18"}));
  Channel(6).SetUsed(true);  // refused while the channel is missing
  EXPECT_FALSE(Channel(6).Used());
  // Enabling does not bring back the earlier use; it has to be set again, and no event is raised.
  Channel(6).SetEnabled(true);
  EXPECT_FALSE(Channel(6).Used());
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(MplxTest, UsedMaskRoundTripIgnoresMissingAndSurplusBits) {
  Make(19, 0);
  Channel(3).SetEnabled(false);
  events.clear();
  // Bits 0..3 and 16..31 are asked for. Channel 3 is disabled and 19..31 do not exist, which
  // leaves 0..2 and 16..18: six channels.
  strip.SetUsedMask(0xFFFF000Fu);
  EXPECT_EQ(strip.UsedMask(), 0x70007u);  // bits 16..18 of 19, channel 3 missing
  EXPECT_EQ(strip.UsedCount(), 6);
  EXPECT_EQ(events, (std::vector<std::string>{"used 6"}));
  const std::uint32_t mask = strip.UsedMask();
  strip.SetUsedMask(0);
  strip.SetUsedMask(mask);
  EXPECT_EQ(strip.UsedMask(), mask);
  // Reduces to the mask in use: nothing happens.
  events.clear();
  strip.SetUsedMask(mask | 0x8u);
  EXPECT_TRUE(events.empty());
}

TEST_F(MplxTest, UsedMaskChangeOfEqualCountIsReported) {
  Make(5, 0b00011);
  events.clear();
  // Two channels leave and two others enter, so the count stays 2; the change is still reported,
  // once for the whole mask.
  strip.SetUsedMask(0b01100);
  EXPECT_EQ(strip.UsedMask(), 0b01100u);
  EXPECT_EQ(events, (std::vector<std::string>{"used 2"}));
}

TEST_F(MplxTest, UsedMaskDarkensAChannelItTakesOut) {
  Make(5);
  strip.SetIndex(1);
  events.clear();
  strip.SetUsedMask(0b11101);
  EXPECT_EQ(strip.Index(), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"change -1 from 1", "used 4"}));
}

// The masks hold one bit per channel, from is -1 when nothing is lit, and found and index are the
// expected result and Index after the step.
struct TStepCase {
  std::uint32_t used;
  std::uint32_t disabled;
  int from;
  bool next;
  bool found;
  int index;
};

TEST_F(MplxTest, SelectNextAndPreviousSkipUnusableChannelsAndWrap) {
  const TStepCase cases[] = {
      {0b11111, 0, -1, true, true, 0},       // nothing lit: first usable
      {0b11111, 0, -1, false, true, 4},      // nothing lit: last usable
      {0b10110, 0, 1, true, true, 2},        // next used
      {0b10110, 0b00100, 1, true, true, 4},  // skips unused and disabled
      {0b10110, 0, 4, true, true, 1},        // wraps to the first usable
      {0b10110, 0, 1, false, true, 4},       // wraps back to the last usable
      {0b10110, 0, 2, false, true, 1},       // previous used
      {0b00100, 0, 2, true, false, 2},       // the lit one is the only usable
      {0, 0, -1, true, false, -1},           // none usable
      {0b00110, 0b00110, -1, false, false, -1},
  };
  for (const TStepCase& c : cases) {
    // Each case gets its own strip, so no lit or used state carries over.
    TMplx s;
    s.SetCount(5);
    s.SetUsedMask(c.used);
    if (c.from >= 0) s.SetIndex(c.from);
    for (int i = 0; i < 5; ++i) {
      if ((c.disabled >> i) & 1u) s.Channels(i)->SetEnabled(false);
    }
    // With 0b10110 lit at 4, next passes the unused 0 and stops at 1. With 0b00100 lit at 2 there
    // is no other channel, so the result is false and 2 stays lit.
    const bool found = c.next ? s.SelectNext() : s.SelectPrevious();
    EXPECT_EQ(found, c.found) << "used " << c.used << " from " << c.from;
    EXPECT_EQ(s.Index(), c.index) << "used " << c.used << " from " << c.from;
  }
}

TEST_F(MplxTest, ChannelShowsItsStateAndHints) {
  Make(3, 0b010);
  strip.SetIndex(1);
  Channel(1).SetLEDColor(TLEDColor::Red);
  EXPECT_EQ(Channel(1).LEDPicture(), "MPLXLEDREDON");
  // Channel 0 is enabled but not used, which is enough for the disabled picture and a blocked
  // toggle.
  EXPECT_EQ(Channel(0).LEDPicture(), "MPLXLEDDISABLED");
  Channel(2).SetEnabled(false);
  EXPECT_EQ(Channel(2).CheckFaceRow(), 1);
  EXPECT_EQ(Channel(1).CheckFaceColumn(), 1);
  EXPECT_FALSE(Channel(0).LEDToggleEnabled());
  // Hints show the 1-based number, so index 1 reads as 2.
  EXPECT_EQ(Channel(1).LEDHint(), "Kontrolka kanału 2");
  EXPECT_EQ(Channel(1).UseHint(), "Użyj/zablokuj kanał 2");
  EXPECT_EQ(Channel(1).NumberHint(), "Numer kanału 2");
  EXPECT_EQ(Channel(1).ToggleHint(), "Włącz/wyłącz kanał 2");
}

}  // namespace
}  // namespace phonix
