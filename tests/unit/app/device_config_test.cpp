#include "app/device_config.h"

#include <gtest/gtest.h>

#include "sim_process.h"

namespace phonix {
namespace {

// The stored choices reach the panel and come back unchanged; the
// calibrator level is limited on the way in.
TEST(DeviceConfig, StoredChoicesSurviveTheRoundTripThroughThePanel) {
  test::EnsureApplication();
  TProgramSettings stored;
  stored.MeterType = mtQlm9;
  stored.Qlm9PortParam = {10, 2, 4, 2};  // 115200 bit/s, even, 8, 2
  stored.SvanBaudRate = 19200;
  stored.CalibrateNominal = 150.0;
  const TDeviceConfig config = DeviceConfigOf(stored);
  EXPECT_EQ(config.meterType, mtQlm9);
  EXPECT_EQ(config.svanBaudIndex, br019200);
  EXPECT_EQ(config.qlm9Line.baudRate, br115200);
  EXPECT_EQ(config.qlm9Line.stopBits, sbTwo);

  TDevicePanel panel;
  panel.ApplyDeviceConfig(config);
  EXPECT_EQ(panel.Display().portParamText, "115200 E 8 2");
  EXPECT_EQ(panel.Display().calibratorText, "134,0dB");

  TProgramSettings kept;
  StoreDeviceChoices(panel, kept);
  EXPECT_EQ(kept.MeterType, mtQlm9);
  EXPECT_EQ(kept.Qlm9PortParam, stored.Qlm9PortParam);
  EXPECT_EQ(kept.SvanBaudRate, 19200);
  EXPECT_DOUBLE_EQ(kept.CalibrateNominal, 134.0);
}

}  // namespace
}  // namespace phonix
