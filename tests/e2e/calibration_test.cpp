// The multiplexer calibration through the device panel's logic against the
// simulated multiplexer with gain errors and a calibrator on every channel:
// calibrating all channels, then checking them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "instrument_fakes.h"
#include "measure/calibration_view.h"
#include "measure/mplx.h"
#include "measure/mplx_calibration.h"
#include "measure/mplx_channel_strip.h"
#include "measure/panel_calibration_instruments.h"
#include "scripted_confirmation.h"
#include "sim_process.h"

namespace phonix {
namespace {

constexpr int kPatienceMs = 120000;  // generous: CI runs on two loaded cores
// Feeds both the simulator's arguments and the expected counts; the channel list {1, 2, 3} in the
// test has to change with it.
constexpr int kChannels = 3;

// The dialog: the user is always ready.
class TReadyView : public TCalibrationView {
 public:
  void ShowControls() override {}
  void ShowRow(int) override {}
  void SelectRow(int) override {}
  void StartProgress() override {}
  void StopProgress(bool) override {}
  // Records each request, so that the test can check which channels were asked for and in what
  // order.
  bool AskReadyToCalibrate(int channel) override {
    asked.push_back(channel);
    return true;
  }
  std::vector<int> asked;
};

class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim = std::make_unique<test::TSimProcess>(QStringList{
        "--meter", "qlm9", "--channels", QString::number(kChannels), "--gain-error", "2",
        "--calibrator", "all", "--fluctuation", "0", "--time-scale", "10", "--seed", "7"});
    ASSERT_TRUE(sim->Ready());
    qputenv("PHONIX_SERIAL_PORTS", sim->Ports().toLocal8Bit());
    // The strip starts at the panel's full size; the channels really in use are settled at the end
    // of SetUp.
    strip.SetCount(TDevicePanel::kStripChannels);
    panel = std::make_unique<TDevicePanel>();
    channels = std::make_unique<TMplxChannelStrip>(strip);
    channels->OnChannelChosen = [this](int channel) { panel->StripChannelChosen(channel); };
    panel->SetStrip(channels.get());
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    panel->SetView(&panelView);
    instruments = std::make_unique<TPanelCalibrationInstruments>(*panel);
    calibration = std::make_unique<TMplxCalibration>(strip, *instruments, view);
    panel->SetCalibration(calibration.get());

    panel->SelectMplxPort(sim->mplx);
    panel->SelectMeterType(mtQlm9);
    panel->SelectMeterPort(sim->meter);
    // Both devices answer asynchronously, so events are served until the meter is identified and
    // the multiplexer has reported.
    ASSERT_TRUE(EventWait(kPatienceMs, [&] {
      return panel->Meter().State().identified && panel->Mplx().State().infoReceived;
    }));
    // Asks for all 32 bits, yet the count below must be 3: channels the simulated multiplexer
    // lacks may not count as used.
    strip.SetUsedMask(0xFFFFFFFF);
    ASSERT_EQ(strip.UsedCount(), kChannels);
  }
  void TearDown() override {
    // The panel may be missing, since TearDown runs even when an assertion stopped SetUp early.
    // The calibration is detached before it is destroyed, then the objects go in reverse order of
    // creation, as later ones refer to earlier ones.
    if (panel) panel->SetCalibration(nullptr);
    calibration.reset();
    instruments.reset();
    panel.reset();
    channels.reset();
    sim.reset();
    qunsetenv("PHONIX_SERIAL_PORTS");
  }
  void RunAll(int mode) {
    // Emptied so that the list covers this run alone.
    view.asked.clear();
    calibration->ShowCalibration(mode, 94.0, 0.0);
    calibration->BtnCALClick();
    ASSERT_TRUE(EventWait(kPatienceMs, [&] { return !calibration->Running(); }));
    calibration->Close();
  }

  test::TScriptedConfirmation script;  // no message expected
  std::unique_ptr<test::TSimProcess> sim;
  TMplx strip;
  std::unique_ptr<TMplxChannelStrip> channels;
  test::TFakeRun run;
  test::TRecordingPanelView panelView;
  std::unique_ptr<TDevicePanel> panel;
  std::unique_ptr<TPanelCalibrationInstruments> instruments;
  TReadyView view;
  std::unique_ptr<TMplxCalibration> calibration;
};

// Checks, calibrates and checks again. The first check proves that the errors are visible at all;
// without it, the last one could pass with nothing corrected.
TEST_F(CalibrationTest, EveryChannelEndsAtTheCalibratorLevel) {
  RunAll(kCheckAll);
  int off = 0;
  for (int row = 0; row < kChannels; ++row) off += calibration->Row(row).deviationRed ? 1 : 0;
  EXPECT_GT(off, 0) << "the simulated gain errors should show before calibrating";

  RunAll(kCalibrateAll);
  // Channels are numbered from 1, while the rows count from 0.
  EXPECT_EQ(view.asked, (std::vector<int>{1, 2, 3}));
  RunAll(kCheckAll);
  ASSERT_EQ(calibration->Rows(), kChannels);
  for (int row = 0; row < kChannels; ++row) {
    // A row that was never measured would not be red either, so a value is required as well.
    EXPECT_FALSE(calibration->Row(row).value.empty()) << row;
    EXPECT_FALSE(calibration->Row(row).deviationRed)
        << row << ": " << calibration->Row(row).deviation;
  }
  EXPECT_FALSE(panel->Running());
}

}  // namespace
}  // namespace phonix
