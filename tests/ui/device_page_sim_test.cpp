// The device page against the simulator for each meter type: it connects
// and shows live readings; a meter port that vanishes leaves the selector on
// no port, with the buttons and the status that go with it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "instrument_fakes.h"
#include "measure/mplx.h"
#include "measure/mplx_channel_strip.h"
#include "sim_process.h"
#include "ui/pages/device_displays.h"
#include "ui/pages/device_page.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

constexpr int kPatienceMs = 120000;  // generous: CI runs on two loaded cores

class DevicePageMeters : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }
  void TearDown() override {
    page.reset();
    panel.reset();
    qunsetenv("PHONIX_SERIAL_PORTS");
  }

  void Connect(const char* simMeter, const char* meterItem) {
    sim = std::make_unique<test::TSimProcess>(
        QStringList{"--meter", simMeter, "--channels", "4", "--time-scale", "10", "--seed", "3"});
    ASSERT_TRUE(sim->Ready());
    qputenv("PHONIX_SERIAL_PORTS", sim->Ports().toLocal8Bit());
    // The port list is read with the first link made: after the terminals exist.
    panel = std::make_unique<TDevicePanel>();
    strip.SetCount(TDevicePanel::kStripChannels);
    channels.OnChannelChosen = [this](int channel) { panel->StripChannelChosen(channel); };
    panel->SetStrip(&channels);
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    page = std::make_unique<TFrDevice>(*panel, strip);
    page->OnWindowDisplay = [this](const TPanelDisplay& d) { shown = d; };
    page->show();
    Choose("CBComMplx", sim->mplx);
    Choose("CBProtocolMeter", meterItem);
    Choose("CBComMeter", sim->meter);
    ASSERT_TRUE(EventWait(kPatienceMs, [&] {
      return panel->Mplx().State().infoReceived && panel->Meter().OptionsKnown() &&
             Button("BtnSTART")->isEnabled() && strip.EnabledCount() == 4;
    }));
  }
  void Choose(const char* name, const QString& text) {
    auto* combo = page->findChild<QComboBox*>(name);
    ASSERT_NE(combo, nullptr) << name;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << name << " lacks " << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  QPushButton* Button(const char* name) { return page->findChild<QPushButton*>(name); }

  std::unique_ptr<test::TSimProcess> sim;
  TMplx strip;
  TMplxChannelStrip channels{strip};
  test::TFakeRun run;
  std::unique_ptr<TDevicePanel> panel;
  std::unique_ptr<TFrDevice> page;
  TPanelDisplay shown;
};

TEST_F(DevicePageMeters, EachMeterTypeConnectsAndReads) {
  struct Case {
    const char* sim;
    const char* item;
  };
  for (const Case& c : {Case{"qlm9", "QLM-9"}, Case{"svan", "SVAN912E"}}) {
    SCOPED_TRACE(c.item);
    Connect(c.sim, c.item);
    EXPECT_EQ(shown.meterStatus, " " + sim->meter + ": Połączony");
    EXPECT_FALSE(shown.meterStatusError);
    // With no channel connected the meter hears nothing.
    panel->StripChannelChosen(0);
    QTest::mouseClick(Button("BtnSTART"), Qt::LeftButton);
    EXPECT_TRUE(
        EventWait(kPatienceMs, [&] { return page->LevelDisplay()->LevelText() != "___,_dB"; }));
    QTest::mouseClick(Button("BtnSTOP"), Qt::LeftButton);
    page.reset();
    panel.reset();
    sim.reset();
  }
}

TEST_F(DevicePageMeters, VanishedMeterPortFallsBackToNoPort) {
  Connect("qlm9", "QLM-9");
  QTest::mouseClick(Button("BtnSTART"), Qt::LeftButton);
  const QString meter = sim->meter;
  // The simulator ends: both terminals go away.
  sim.reset();
  // The port leaves the list: the selector falls back to no port, in navy.
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return shown.meterStatus == " Nie wybrano portu"; }));
  EXPECT_FALSE(shown.meterStatusError);
  EXPECT_EQ(page->findChild<QComboBox*>("CBComMeter")->currentText(), "żaden");
  EXPECT_TRUE(Button("BtnAutoMeterCOM")->isVisible());
}

}  // namespace
}  // namespace phonix::ui
