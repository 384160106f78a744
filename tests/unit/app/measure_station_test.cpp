// The parts of a measurement wired together: what a run asks of the device
// panel reaches it.
#include "app/measure_station.h"

#include <gtest/gtest.h>

#include "measure/option_start_dialog.h"
#include "sim_process.h"

namespace phonix {
namespace {

TEST(MeasureStationTest, RunDisablesThePanelsRunControlsUntilItStops) {
  test::EnsureApplication();
  TOptionStartDialog dialog{{}};
  TMeasureStation station(dialog);
  station.instruments.EnableRunControls(false);
  EXPECT_FALSE(station.panel.Display().runControlsEnabled);
  station.panel.SelectMeterType(mtSvan);
  EXPECT_NE(station.panel.Meter().Type(), mtSvan);
  station.instruments.EnableRunControls(true);
  EXPECT_TRUE(station.panel.Display().runControlsEnabled);
  station.panel.SelectMeterType(mtSvan);
  EXPECT_EQ(station.panel.Meter().Type(), mtSvan);
}

}  // namespace
}  // namespace phonix
