// The device page "Aparatura" over the device panel's logic: what it shows
// of the panel, the user's choices it hands on, the channel strip and, with
// the simulator, live readings.

#include "ui/pages/device_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "devices/panel/device_panel.h"
#include "devices/wait/event_wait.h"
#include "instrument_fakes.h"
#include "measure/mplx.h"
#include "measure/mplx_channel_strip.h"
#include "sim_process.h"
#include "ui/pages/device_displays.h"
#include "ui/widgets/mplx_strip.h"
#include "ui_app.h"

namespace phonix::ui {
namespace {

using test::FindByName;

// Checks the page from both sides: tests change the panel and read the widgets, or work the
// widgets as a user would and read the panel and the strip. The DevicePage fixture wires the
// objects for the tests without instruments: the strip's channel choices go to the panel, a fake
// run stands in as run control and result sink, and the page shows both. Visibility is part of
// what is tested, so the lookup helpers are made to miss hidden controls. The last test builds the
// same set by hand around a simulator process and waits for its answers.
constexpr int kPatienceMs = 120000;  // generous: CI runs on two loaded cores

// On Linux a selector's accessible name is its current text: selectors are
// found by their system name.
QComboBox* Selector(const QWidget* page, const char* name) {
  // A hidden selector counts as missing, which lets a test check with nullptr that a meter type
  // does not offer it.
  auto* combo = page->findChild<QComboBox*>(name);
  return combo && combo->isVisibleTo(page) ? combo : nullptr;
}

// Owns the strip, the panel and the page. They hold on to each other by plain pointers and
// references, so the order in which they are made and dropped matters.
class DevicePage : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    strip.SetCount(TDevicePanel::kStripChannels);
    panel = std::make_unique<TDevicePanel>();
    channels = std::make_unique<TMplxChannelStrip>(strip);
    // Looks the panel up through the fixture when a channel is chosen, so no channel may be chosen
    // once the panel is gone.
    channels->OnChannelChosen = [this](int channel) { panel->StripChannelChosen(channel); };
    panel->SetStrip(channels.get());
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    page = std::make_unique<TFrDevice>(*panel, strip);
    page->resize(900, 700);
    page->show();
    // Tests that type keys or check the focus need the window to be active first.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  }
  // Users go before what they use: the page refers to the panel and the strip, and the panel keeps
  // the bare pointer to channels given to it by SetStrip.
  void TearDown() override {
    page.reset();
    panel.reset();
    channels.reset();
  }
  // Records a failure for a missing control but still returns null, so a test that goes on to use
  // the result has to stop by itself.
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* w = FindByName<T>(page.get(), name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A label by its code name: its spoken name is the very text under test.
  QLabel* Label(const char* name) {
    auto* label = page->findChild<QLabel*>(name);
    EXPECT_TRUE(label && label->isVisibleTo(page.get())) << name;
    return label;
  }
  void Choose(const char* combo, int index) {
    QComboBox* c = Selector(page.get(), combo);
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(index);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the signal
    // is given by hand to make this count as one.
    emit c->activated(index);
  }

  TMplx strip;
  std::unique_ptr<TMplxChannelStrip> channels;
  test::TFakeRun run;
  std::unique_ptr<TDevicePanel> panel;
  std::unique_ptr<TFrDevice> page;
};

TEST_F(DevicePage, MeterTypeShowsItsPortAndSpeedControls) {
  // Before any choice the selector shows the panel's own type.
  EXPECT_EQ(Selector(page.get(), "CBProtocolMeter")->currentIndex(), mtQlm5Serial);
  struct Case {
    int type;
    const char* portLabel;
    bool baud, portParam, search;
    const char* portPicture;
  };
  // The starting type comes last, so the loop also checks that its controls return after the other
  // types have hidden or renamed them.
  for (const Case& c :
       {Case{mtSvan, "Port komunikacji:", true, false, true, "PHNXBMPCOM"},
        Case{mtQlm9, "Port komunikacji:", false, true, true, "PHNXBMPCOM"},
        Case{mtQlm5Usb, "Miernik:", false, false, false, "PHNXBMPUSB"},
        Case{mtQlm5Serial, "Port komunikacji:", false, false, true, "PHNXBMPCOM"}}) {
    Choose("CBProtocolMeter", c.type);
    EXPECT_EQ(panel->Meter().Type(), c.type);
    EXPECT_EQ(Label("LComMeter")->text(), c.portLabel) << c.type;
    // The speed selector and the parameters button are never offered together: SVAN has the first,
    // QLM-9 the second, both QLM-5 types neither.
    EXPECT_EQ(Selector(page.get(), "CBBaudRate") != nullptr, c.baud) << c.type;
    EXPECT_EQ(FindByName(page.get(), QString::fromUtf8("Parametry portu szeregowego")) != nullptr,
              c.portParam)
        << c.type;
    EXPECT_EQ(
        FindByName(page.get(), QString::fromUtf8("Znajdź automatycznie port miernika")) != nullptr,
        c.search)
        << c.type;
    // A picture has no text to compare; its name is read from the label's accessible description.
    EXPECT_EQ(Label("ImageComMeter")->accessibleDescription(), c.portPicture) << c.type;
    if (c.portParam) {
      EXPECT_EQ(Find<QPushButton>("Parametry portu szeregowego")->text(), "38400 N 8 1");
      // One label serves both controls, so its text has to change with the meter type.
      EXPECT_EQ(Label("LabelBR1")->text(), "Parametry");
    }
    if (c.baud) {
      EXPECT_EQ(Label("LabelBR1")->text(), "Prędkość");
    }
  }
  EXPECT_EQ(Selector(page.get(), "CBComMeter")->itemText(0), "żaden");
}

TEST_F(DevicePage, RunControlsAreOffDuringARun) {
  // This type has a search button for the meter's port; with the USB type that button is hidden
  // and could not be found below.
  Choose("CBProtocolMeter", mtQlm5Serial);
  const char* buttons[] = {"Znajdź automatycznie port multipleksera",
                           "Znajdź automatycznie port miernika", "Ustaw tryb miernika",
                           "Ustaw tryb analizatora", "pasma oktawowe"};
  const char* selectors[] = {"CBComMplx", "CBProtocolMeter", "CBComMeter", "CBRange"};
  // Takes the expected state as an argument, so the same list of controls is checked once switched
  // off and once switched on again.
  auto expectEnabled = [&](bool on) {
    for (const char* name : buttons) {
      QWidget* w = Find(name);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->isEnabled(), on) << name;
    }
    for (const char* name : selectors) {
      QComboBox* w = Selector(page.get(), name);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_EQ(w->isEnabled(), on) << name;
    }
  };
  panel->EnableRunControls(false);
  expectEnabled(false);
  panel->EnableRunControls(true);
  expectEnabled(true);
}

TEST_F(DevicePage, LevelDisplayFollowsTheReadings) {
  TLevelDisplay* display = page->LevelDisplay();
  EXPECT_EQ(display->LevelText(), "___,_dB");
  // 94.26 is rounded to one decimal place and written with a comma, 94,3. Without a reading the
  // display goes back to its dashes and does not show the 0 that was passed.
  panel->ShowLevel(true, true, 94.26);
  EXPECT_EQ(display->LevelText(), "94,3dB");
  panel->ShowLevel(false, false, 0);
  EXPECT_EQ(display->LevelText(), "___,_dB");
}

TEST_F(DevicePage, CalibratorLevelIsLimitedStepsAndEscapeRestores) {
  QLineEdit* edit = Find<QLineEdit>("Znamionowe ciśnienie akustyczne:");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "94,0dB");
  edit->setFocus();
  // The whole text is selected so that the typed digits replace "94,0dB" instead of being added to
  // it.
  edit->selectAll();
  QTest::keyClicks(edit, "150");
  QTest::keyClick(edit, Qt::Key_Return);
  // 150 is cut to the upper limit of 134, in the field and in the panel alike. The two buttons
  // then count from there: 134 - 10 + 0.1 = 124.1.
  EXPECT_EQ(edit->text(), "134,0dB");
  EXPECT_DOUBLE_EQ(panel->CalibratorLevel(), 134.0);
  QTest::mouseClick(Find<QToolButton>("-10 dB"), Qt::LeftButton);
  QTest::mouseClick(Find<QToolButton>("+0,1 dB"), Qt::LeftButton);
  EXPECT_EQ(edit->text(), "124,1dB");
  edit->selectAll();
  QTest::keyClicks(edit, "99");
  // Escape drops the typed 99 before it is applied and brings back the last accepted level.
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "124,1dB");
}

TEST_F(DevicePage, StripChannelsTakeClicksAndSpace) {
  // Channels are counted from 0 in the code and from 1 for the user: index 2 is the channel whose
  // tooltip says 3.
  TOneMplxWidget* third = page->Strip()->ChannelWidget(2);
  ASSERT_NE(third, nullptr);
  // The click is aimed at the box within the widget; the LED beside it has a different effect.
  QTest::mouseClick(third, Qt::LeftButton, {}, third->UseCheckRect().center());
  EXPECT_TRUE(strip.Channels(2)->Used());
  EXPECT_TRUE(third->UseFocus()->hasFocus());
  // Space on the LED's focus button lights the channel.
  third->LEDFocus()->setFocus();
  QTest::keyClick(third->LEDFocus(), Qt::Key_Space);
  // The choice is kept at once although no multiplexer is connected; the picture is the one for a
  // channel still waiting for confirmation.
  EXPECT_EQ(strip.Index(), 2);
  EXPECT_EQ(strip.Channels(2)->LEDPicture(), "MPLXLEDREDON") << "asked for, not confirmed";
  // A channel the multiplexer lacks takes no click.
  channels->SetPresent(4, false);
  TOneMplxWidget* fifth = page->Strip()->ChannelWidget(4);
  // The same click that marked the third channel must leave this one unused, and its box cannot
  // take the focus either.
  QTest::mouseClick(fifth, Qt::LeftButton, {}, fifth->UseCheckRect().center());
  EXPECT_FALSE(strip.Channels(4)->Used());
  EXPECT_FALSE(fifth->UseFocus()->isEnabled());
  EXPECT_EQ(third->LEDToggle()->toolTip(), "Włącz/wyłącz kanał 3");
}

// The strip is switched off as a whole in mode 1 and must come back in mode 0. The panel is
// refreshed after each change, before the page is looked at.
TEST_F(DevicePage, StripDisabledInCalibrationMode) {
  panel->ShowCalibrationMode(1);
  panel->RefreshPanel();
  EXPECT_FALSE(page->Strip()->isEnabled());
  panel->ShowCalibrationMode(0);
  panel->RefreshPanel();
  EXPECT_TRUE(page->Strip()->isEnabled());
}

// With the simulator: ports chosen on the page, a reading started with
// "Start" moves the level display and the multiplexer lights its channel.
TEST(DevicePageSim, ConnectsAndShowsLiveLevels) {
  test::App();
  test::TSimProcess sim(
      {"--meter", "qlm9", "--channels", "4", "--time-scale", "10", "--seed", "3"});
  ASSERT_TRUE(sim.Ready());
  // The simulator's ports must be known before the panel is made, or the selectors would not list
  // them.
  qputenv("PHONIX_SERIAL_PORTS", sim.Ports().toLocal8Bit());
  TMplx strip;
  strip.SetCount(TDevicePanel::kStripChannels);
  TDevicePanel panel;
  TMplxChannelStrip channels(strip);
  panel.SetStrip(&channels);
  test::TFakeRun run;
  panel.SetRunControl(&run);
  panel.SetResultSink(&run);
  TFrDevice page(panel, strip);
  page.show();

  auto choose = [&](const char* name, const QString& text) {
    QComboBox* combo = Selector(&page, name);
    ASSERT_NE(combo, nullptr) << name;
    const int index = combo->findText(text);
    // Stops here when the port or meter is not in the list; index -1 would clear the selector.
    ASSERT_GE(index, 0) << name << " lacks " << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  };
  choose("CBComMplx", sim.mplx);
  choose("CBProtocolMeter", "QLM-9");
  choose("CBComMeter", sim.meter);
  // Choosing a port only starts the exchange; the page changes once the devices have answered.
  ASSERT_TRUE(EventWait(kPatienceMs, [&] {
    return panel.Meter().State().identified && panel.Mplx().State().infoReceived;
  }));
  // Once the multiplexer is connected, the button to disconnect it takes the place of the search
  // button.
  EXPECT_NE(FindByName(&page, QString::fromUtf8("Rozłącz multiplekser")), nullptr);
  EXPECT_EQ(FindByName(&page, QString::fromUtf8("Znajdź automatycznie port multipleksera")),
            nullptr);
  // The strip is made for kStripChannels channels, but only the four that the simulator was
  // started with are enabled.
  EXPECT_EQ(strip.EnabledCount(), 4);

  auto* start = FindByName<QPushButton>(&page, "Start");
  // Identification alone does not promise that a reading can start, so the button has a wait of
  // its own.
  ASSERT_TRUE(EventWait(kPatienceMs, [&] { return start->isEnabled(); }));
  QTest::mouseClick(start, Qt::LeftButton);
  // The buttons change over within the click itself, before any reading has come, so a second
  // start is not possible.
  EXPECT_FALSE(start->isEnabled());
  EXPECT_TRUE(FindByName<QPushButton>(&page, "Stop")->isEnabled());
  // Any text other than the dashes will do: the level depends on the simulator, so no value is
  // expected.
  EXPECT_TRUE(
      EventWait(kPatienceMs, [&] { return page.LevelDisplay()->LevelText() != "___,_dB"; }));
  QTest::mouseClick(FindByName<QPushButton>(&page, "Stop"), Qt::LeftButton);
  EXPECT_TRUE(start->isEnabled());
  qunsetenv("PHONIX_SERIAL_PORTS");
}

}  // namespace
}  // namespace phonix::ui
