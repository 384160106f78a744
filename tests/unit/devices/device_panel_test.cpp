// The instrument logic of the device panel, fed with replies and statuses
// directly (or through a pseudo-terminal where the requests it sends matter).

#include "devices/panel/device_panel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "devices/bus/device_model.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/meter/band_words.h"
#include "devices/qlm5/qlm5_commands.h"
#include "devices/qlm5/qlm5_replies.h"
#include "devices/qlm9/qlm9_commands.h"
#include "devices/svan/svan_commands.h"
#include "devices/wait/device_wait.h"
#include "instrument_fakes.h"
#include "link_test_support.h"
#include "scripted_confirmation.h"
#include "usb_sysfs.h"

namespace phonix {
namespace {

class DevicePanelTest : public test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    panel = std::make_unique<TDevicePanel>();
    panel->SetStrip(&strip);
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    panel->SetView(&view);
  }
  void TearDown() override {
    panel.reset();
    TLinkTest::TearDown();
  }

  void Reply(TComm32PX& link, const TBytes& frame) {
    const TReceive block{&link, ToByteArray(frame), static_cast<quint32>(frame.size())};
    if (&link == &panel->Meter().SvanLink()) {
      panel->Meter().OnSvanFrame(block);
    } else {
      panel->Meter().OnFrame(block);
    }
  }
  void Status(TComm32PX& link, int code) {
    panel->OnLinkStatus({&link, code, LinkStatusText(code, 0)});
  }
  // Starts a run on the given channel with the multiplexer on it.
  void RunOn(int channel) {
    run.running = true;
    run.channel = channel;
    strip.SetIndex(channel);
  }
  void Offer(int elapsed) { panel->Meter().OfferResult(elapsed, false, 80 + elapsed, {}); }

  test::TFakeStrip strip;
  test::TFakeRun run;
  test::TRecordingPanelView view;
  std::unique_ptr<TDevicePanel> panel;
};

TEST_F(DevicePanelTest, ResultsFollowTheChannelAndTheElapsedCounter) {
  RunOn(4);
  panel->Meter().State().mode = mmLevel;
  Offer(10);  // synchronises; the next second may still mix positions
  Offer(11);
  EXPECT_TRUE(run.levels.empty());
  Offer(12);
  Offer(12);  // the same second twice gives one reading
  Offer(13);
  ASSERT_EQ(run.levels.size(), 2u);
  EXPECT_EQ(run.levels[0].level, 92);
  EXPECT_EQ(run.levels[1].level, 93);

  // The multiplexer shows another channel: nothing is delivered and the
  // run's channel is asked for again.
  strip.SetIndex(2);
  panel->Mplx().State().targetChannel = 2;
  Offer(14);
  EXPECT_EQ(run.levels.size(), 2u);
  EXPECT_EQ(panel->Mplx().State().targetChannel, 4);
  EXPECT_FALSE(panel->Meter().State().synchronised);

  strip.SetIndex(4);
  Offer(15);
  Offer(16);
  EXPECT_EQ(run.levels.size(), 2u);
  Offer(17);
  ASSERT_EQ(run.levels.size(), 3u);
  EXPECT_EQ(run.levels.back().level, 97);

  // A second that arrives while the run holds its results is passed over.
  run.onHold = true;
  Offer(18);
  run.onHold = false;
  Offer(18);
  Offer(19);
  ASSERT_EQ(run.levels.size(), 4u);
  EXPECT_EQ(run.levels.back().level, 99);
}

TEST_F(DevicePanelTest, NoResultsWhileTheWaitWindowExistsAndOneSkippedAfter) {
  RunOn(0);
  panel->Meter().State().mode = mmLevel;
  {
    TDeviceWait wait(*panel);
    for (int e = 1; e <= 4; ++e) Offer(e);
    EXPECT_FALSE(panel->Meter().State().synchronised);
  }
  Offer(5);
  Offer(6);
  EXPECT_TRUE(run.levels.empty());
  Offer(7);
  EXPECT_EQ(run.levels.size(), 1u);
}

TEST_F(DevicePanelTest, AnalyserResultsGoOutAsRawBandWords) {
  RunOn(1);
  panel->Meter().State().mode = mmOctave;
  const uint8_t words[] = {0xE8, 0x03, 0xF2, 0x03};
  for (int e = 1; e <= 3; ++e) panel->Meter().OfferResult(e, e == 3, 0, words);
  ASSERT_EQ(run.spectra.size(), 1u);
  EXPECT_EQ(run.spectra[0].words, std::vector<uint8_t>(std::begin(words), std::end(words)));
  EXPECT_EQ(run.spectra[0].size, 0u);
  EXPECT_TRUE(run.spectra[0].overload);
  EXPECT_TRUE(run.levels.empty());
}

TEST_F(DevicePanelTest, ThreeBadStatusesInARowStopARun) {
  run.running = true;
  TComm32PX& mplx = panel->Mplx().Link();
  Status(mplx, lsNoResponse);
  Status(mplx, lsNoResponse);
  Status(mplx, lsConnected);  // a good one starts the count again
  Status(mplx, lsNoResponse);
  Status(mplx, lsNoResponse);
  EXPECT_EQ(run.stops, 0);
  Status(mplx, lsNoResponse);
  EXPECT_EQ(run.stops, 1);

  panel->SelectMeterType(mtQlm9);
  run.running = true;
  TComm32PX& meter = panel->Meter().Qlm9Link();
  Status(meter, lsLineError);
  Status(meter, lsNoResponse);
  Status(meter, lsConnected);
  Status(meter, lsLineError);
  Status(meter, lsLineError);
  EXPECT_EQ(run.stops, 1);
  Status(meter, lsNoResponse);
  EXPECT_EQ(run.stops, 2);
  EXPECT_FALSE(panel->Meter().State().identified);
}

TEST_F(DevicePanelTest, DisconnectedQlmStopsARunAtOnceSvanIsCounted) {
  panel->SelectMeterType(mtQlm9);
  run.running = true;
  Status(panel->Meter().Qlm9Link(), lsDisconnected);
  EXPECT_EQ(run.stops, 1);

  panel->SelectMeterType(mtSvan);
  run.running = true;
  Status(panel->Meter().SvanLink(), lsDisconnected);
  Status(panel->Meter().SvanLink(), lsDisconnected);
  EXPECT_EQ(run.stops, 1);
  Status(panel->Meter().SvanLink(), lsDisconnected);
  EXPECT_EQ(run.stops, 2);
}

// A vanished port reports once and never again: the run stops at once, on
// either link and for every meter type.
TEST_F(DevicePanelTest, VanishedPortStopsARunAtOnce) {
  run.running = true;
  Status(panel->Mplx().Link(), lsPortNotFound);
  EXPECT_EQ(run.stops, 1);
  for (const TMeterType type : {mtQlm9, mtSvan}) {
    panel->SelectMeterType(type);
    run.running = true;
    const int before = run.stops;
    Status(*panel->Meter().Link(), lsPortNotFound);
    EXPECT_EQ(run.stops, before + 1) << type;
  }
}

TEST_F(DevicePanelTest, BadStatusWithTheWaitWindowOpenReportsNotReady) {
  run.running = true;
  TDeviceWait wait(*panel);
  for (int i = 0; i < 4; ++i) Status(panel->Mplx().Link(), lsNoResponse);
  EXPECT_EQ(run.stops, 0);
}

TEST_F(DevicePanelTest, Qlm9OverloadWordGivesNoValueWithOverload) {
  panel->SelectMeterType(mtQlm9);
  panel->Meter().SendMode(mmLevel);  // requested filter 16 and time 3599999
  RunOn(0);
  TQlm9Status status;
  status.flags = qlm9FlagMeasuring | qlm9FlagNewResult;
  status.mode = mmLevel;
  status.time = 3599999;
  status.filterHigh = 1;  // filter 16
  status.battery = 3;
  status.level = kQlm9Overload;
  for (uint32_t e = 1; e <= 3; ++e) {
    status.elapsed = e;
    Reply(panel->Meter().Qlm9Link(), EncodeQlm9Status(status));
  }
  ASSERT_EQ(run.levels.size(), 1u);
  EXPECT_TRUE(run.levels[0].overload);
  EXPECT_EQ(run.levels[0].level, kNoLevel);
  EXPECT_EQ(view.Last().levelText, "___,_dB");
  EXPECT_TRUE(view.Last().overload);
}

TEST_F(DevicePanelTest, Qlm5NoValueWordIsDeliveredAsNoValue) {
  panel->SelectMeterType(mtQlm5Serial);
  RunOn(3);
  Reply(panel->Meter().Qlm5Link(), EncodeQlm5Info({"QLM-5", "SN 1", "V 2.3.0020"}));
  TQlm5Status status;
  status.state = 1;
  status.range = 2;
  status.parameter4 = 1;
  status.timeBlock = {59, 59, 99};
  const uint16_t words[] = {815, 815, kQlm5NoValue, 823};
  for (uint8_t e = 0; e < 4; ++e) {
    status.seconds = e + 1;
    status.level = words[e];
    Reply(panel->Meter().Qlm5Link(), EncodeQlm5Status(status));
  }
  ASSERT_EQ(run.levels.size(), 2u);
  EXPECT_EQ(run.levels[0].level, kNoLevel);
  EXPECT_FALSE(run.levels[0].overload);
  EXPECT_DOUBLE_EQ(run.levels[1].level, 82.3);
  status.seconds = 5;
  status.level = kQlm5NoValue;
  Reply(panel->Meter().Qlm5Link(), EncodeQlm5Status(status));
  EXPECT_EQ(view.Last().levelText, "___,_dB");
}

TEST_F(DevicePanelTest, Qlm5NoValueBandsAreDrawnEmpty) {
  panel->SelectMeterType(mtQlm5Serial);
  Reply(panel->Meter().Qlm5Link(), EncodeQlm5Info({"QLM-5", "SN 1", "V 2.3.0020"}));
  panel->Meter().SendMode(mmOctave);
  TQlm5Status status;
  status.state = 1;
  status.mode = mmOctave;
  status.range = 2;
  status.parameter4 = 1;
  status.timeBlock = {59, 59, 99};
  status.seconds = 1;
  status.bands = {600, 610, kQlm5NoValue, 630, 640, 650, 660, 670, 680};
  status.total = kQlm5NoValue;
  Reply(panel->Meter().Qlm5Link(), EncodeQlm5Status(status));
  const std::vector<double> drawn = {60, 61, 0, 63, 64, 65, 66, 67, 68};
  EXPECT_EQ(view.Last().spectrum, drawn);
  EXPECT_EQ(view.Last().spectrumTotal, 0);
  EXPECT_EQ(view.Last().levelText, "___,_dB");
}

TEST(BandWords, NoValueWordsOfEveryMeter) {
  struct TCase {
    TMeterType type;
    uint16_t word;
    double level;
  } cases[] = {
      {mtQlm5Usb, 853, 85.3},
      {mtQlm5Serial, kQlm5NoValue, kNoLevel},
      {mtQlm5Usb, kQlm5NoValue, kNoLevel},
      {mtQlm9, 8512, 85.12},
      {mtQlm9, 0x8000, kNoLevel},
      {mtQlm9, 0xFFFB, kNoLevel},
      {mtQlm9, 0x7FFF, kNoLevel},
      {mtSvan, 853, 85.3},
      {mtSvan, 0xFFFF, 6553.5},  // SVAN spectra have no "no value" word
  };
  for (const TCase& c : cases) {
    EXPECT_DOUBLE_EQ(BandWordLevel(c.type, c.word), c.level) << c.type << " " << c.word;
  }
}

TEST_F(DevicePanelTest, SvanResultsGoStraightToTheRun) {
  panel->SelectMeterType(mtSvan);
  run.running = true;
  panel->RefreshStartStop(true);
  Reply(panel->Meter().SvanLink(), EncodeSvanLevel(1001));
  ASSERT_EQ(run.levels.size(), 1u);
  EXPECT_TRUE(run.levels[0].overload);
  EXPECT_DOUBLE_EQ(run.levels[0].level, 50.05);

  Reply(panel->Meter().SvanLink(),
        EncodeSvanSpectrum(kSvanResultsPresent | kSvanOverload, {700, 710, 720}, 750));
  ASSERT_EQ(run.spectra.size(), 1u);
  EXPECT_EQ(run.spectra[0].size, 8u);
  EXPECT_EQ(run.spectra[0].words,
            (std::vector<uint8_t>{0xBC, 0x02, 0xC6, 0x02, 0xD0, 0x02, 0xEE, 0x02}));
  EXPECT_TRUE(run.spectra[0].overload);
  EXPECT_EQ(view.Last().spectrum, (std::vector<double>{70.0, 71.0, 72.0}));

  // The meter's last message of a measurement ends the run.
  Reply(panel->Meter().SvanLink(), EncodeSvanLevel(1600, true));
  EXPECT_EQ(run.stops, 1);
}

TEST_F(DevicePanelTest, OldQlm5FirmwareIsWarnedAboutAndDeliversNothing) {
  struct TCase {
    const char* version;
    std::size_t readings;
  };
  for (const TCase c : {TCase{"V 2.2.0017", 0}, TCase{"  ver 2.3.0020", 2}}) {
    test::TScriptedConfirmation script;
    panel = std::make_unique<TDevicePanel>();
    panel->SetStrip(&strip);
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    panel->SelectMeterType(mtQlm5Serial);
    run.levels.clear();
    RunOn(3);
    const bool old = c.readings == 0;
    if (old) script.Then(ansYes);
    Reply(panel->Meter().Qlm5Link(), EncodeQlm5Info({"QLM-5", "SN 1", c.version}));
    TQlm5Status status;
    status.state = 1;
    status.range = 2;
    status.parameter4 = 1;
    status.timeBlock = {59, 59, 99};
    status.level = 815;
    for (uint8_t e = 1; e <= 4; ++e) {
      status.seconds = e;
      Reply(panel->Meter().Qlm5Link(), EncodeQlm5Status(status));
    }
    EXPECT_TRUE(panel->Meter().State().configured) << c.version;
    EXPECT_EQ(run.levels.size(), c.readings) << c.version;
    // The warning is shown after the reply.
    ASSERT_TRUE(test::WaitUntil([&] { return script.Asked().size() == (old ? 1u : 0u); }));
    if (old) {
      EXPECT_EQ(script.Last().text, TQlm5Replies::VersionWarning("2.2.0017", false).toStdString());
      EXPECT_NE(script.Last().text.find("Nie będzie mozliwe automatyczne"), std::string::npos);
    }
  }
}

TEST_F(DevicePanelTest, Qlm5ReportingAnotherModeIsSetBackOrStoppedFirst) {
  panel->SelectMeterType(mtQlm5Serial);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().LinkOpen());
  const auto next = [this](const TBytes& expected) {
    EXPECT_EQ(far_.ReadAtLeast(static_cast<qsizetype>(expected.size())), ToByteArray(expected));
  };
  next(Qlm5SetModeFrame(mmLevel));
  far_.Write(ToByteArray(EncodeQlm5Info({"QLM-5", "V 2.3.0020"})));
  next(Qlm5ReadConfigFrame());
  far_.Write(ToByteArray(EncodeQlm5Config({true, true})));
  next(Qlm5PollFrame());
  TQlm5Status status;
  status.mode = mmOctave;
  far_.Write(ToByteArray(EncodeQlm5Status(status)));
  next(Qlm5SetModeFrame(mmLevel));
  status.state = 1;
  far_.Write(ToByteArray(EncodeQlm5Status(status)));
  next(Qlm5StartStopFrame(false));
  EXPECT_TRUE(view.Last().busy);
}

// The meter sends its status every second: one it sent before it got the
// user's start still says "idle" and must not take the start back; a start
// the busy link could not take goes out with the next status. Once the meter
// has answered the start, "idle" (stopped at the meter) does stop.
class Qlm5StartTest : public DevicePanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Qlm5StartTest, IdleSentBeforeTheStartDoesNotUndoIt) {
  const bool linkBusy = GetParam();
  const auto next = [this](const TBytes& expected) {
    EXPECT_EQ(far_.ReadAtLeast(static_cast<qsizetype>(expected.size())), ToByteArray(expected));
  };
  const auto meterSends = [this](const TBytes& frame) { far_.Write(ToByteArray(frame)); };
  TQlm5Status status;
  status.range = 2;
  status.parameter4 = 1;
  status.timeBlock = {59, 59, 99};
  const auto statusWith = [&](int state) {
    status.state = static_cast<uint8_t>(state);
    return EncodeQlm5Status(status);
  };
  panel->SelectMeterType(mtQlm5Serial);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().LinkOpen());
  next(Qlm5SetModeFrame(mmLevel));
  meterSends(EncodeQlm5Info({"QLM-5", "V 2.3.0020"}));
  next(Qlm5ReadConfigFrame());
  meterSends(EncodeQlm5Config({true, true}));
  next(Qlm5PollFrame());
  meterSends(statusWith(0));
  ASSERT_TRUE(test::WaitUntil([this] { return panel->Meter().State().configured; }));
  TBytes queued;
  if (linkBusy) {
    // Requests until one waits its turn: the start then finds the link busy.
    while (panel->Meter().Sink().SendRequest(Qlm5PollFrame())) {
      const TBytes poll = Qlm5PollFrame();
      queued.insert(queued.end(), poll.begin(), poll.end());
    }
  }
  panel->BtnSTART(true);
  if (linkBusy) {
    next(queued);
    meterSends(statusWith(0));
  }
  next(Qlm5StartStopFrame(true));

  // Idle from before the start, then the meter's answer to the start.
  meterSends(statusWith(0));
  meterSends(BuildBusFrame(qlm5CmdStartStop | kBusReplyBit, devQlm5, TBytes{1}));
  next(Qlm5PollFrame());
  EXPECT_TRUE(panel->Running());
  EXPECT_TRUE(panel->Meter().State().shouldMeasure);
  meterSends(statusWith(1));
  meterSends(statusWith(0));
  EXPECT_TRUE(test::WaitUntil([this] { return !panel->Running(); }));
  EXPECT_FALSE(panel->Meter().State().shouldMeasure);
}

INSTANTIATE_TEST_SUITE_P(LinkBusy, Qlm5StartTest, ::testing::Bool());

TEST_F(DevicePanelTest, HeldArrowStepsEveryHalfSecondAfterTheFirstHalfSecond) {
  for (int c = 0; c < strip.Count(); ++c) strip.SetUsed(c, true);
  test::TStopwatch clock;
  panel->ArrowDown(+1);
  EXPECT_EQ(strip.Index(), 0);
  EXPECT_EQ(panel->Mplx().State().targetChannel, 0);
  panel->ArrowClick(+1);  // a click while the step is not yet confirmed does nothing
  EXPECT_EQ(strip.Index(), 0);
  ASSERT_TRUE(test::WaitUntil([&] { return strip.Index() == 2; }));
  EXPECT_GE(clock.elapsed(), 900);
  panel->ArrowUp();
  test::RunEvents(700);
  EXPECT_EQ(strip.Index(), 2);
  EXPECT_EQ(panel->Mplx().State().targetChannel, 2);
}

TEST_F(DevicePanelTest, QueueButtonListsTheSvanJobs) {
  test::TScriptedConfirmation script;
  script.Then(ansYes);
  panel->Meter().SvanQueue().Add({"#1;", "X1", "#1,X1;", 0, 500, 6000});
  panel->Meter().SvanQueue().Add({"#2;#1,S1;", "#2", "", 0, 500, 5000});
  panel->ShowQueue();
  EXPECT_EQ(script.Last().text, "1.  #1;   X1   #1,X1;\r\n2.  #2;#1,S1;   #2   ");
  EXPECT_EQ(script.Last().caption, "Phonix Station");
  EXPECT_EQ(script.Last().style, styleInformation);
}

TEST_F(DevicePanelTest, CalibrationMenuOpensTheDialogForPresentChannelsOnly) {
  std::vector<int> opened;
  panel->OnOpenCalibration = [&](int which) { opened.push_back(which); };
  EXPECT_FALSE(panel->CalibrationMenu().channelItemVisible);
  EXPECT_FALSE(panel->CalibrationMenu().itemsEnabled);
  strip.SetUsed(2, true);
  strip.SetIndex(2);
  Status(panel->Mplx().Link(), lsConnected);
  panel->Mplx().State().channelKnown = true;
  panel->Meter().State().linkOK = true;
  panel->RefreshPanel();
  EXPECT_EQ(panel->CalibrationMenu().channelItem.toStdString(), "Kalibruj kanał nr 3");
  EXPECT_TRUE(panel->CalibrationMenu().itemsEnabled);
  panel->CalibrationMenuItem(2);
  panel->CalibrationMenuItem(-2);
  EXPECT_EQ(opened, (std::vector<int>{2, -2}));

  test::TScriptedConfirmation script;
  script.Then(ansYes);
  strip.SetPresent(4, false);
  panel->CalibrationMenuItem(4);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(script.Last().text, "Kanał 5 multipleksera jest niedostępny.");
}

TEST_F(DevicePanelTest, SwitchingFromSvanToUsbReleasesThePort) {
  QTemporaryDir noDevices;
  qputenv("PHONIX_SYSFS_ROOT", noDevices.path().toLocal8Bit());
  panel->SelectMeterType(mtSvan);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().SvanLink().PortOpen());
  panel->SelectMeterType(mtQlm5Usb);
  EXPECT_FALSE(panel->Meter().SvanLink().PortOpen());
  EXPECT_EQ(panel->Meter().SvanLink().PortIndex(), 0);
  EXPECT_EQ(view.Last().meterPorts, QStringList{"żaden"});
  EXPECT_EQ(view.Last().meterPortLabel, "Miernik:");
  EXPECT_TRUE(view.Last().usbIcon);
  EXPECT_EQ(view.Last().meterStatus, " Nie wybrano urządzenia");
  qunsetenv("PHONIX_SYSFS_ROOT");
}

TEST_F(DevicePanelTest, UsbMeterIsChosenFromItsDeviceListAndRemembered) {
  QTemporaryDir tree;
  sim::TFakeUsbDevice meter;
  meter.device = far_.Path();
  meter.serial = "A1";
  QString error;
  ASSERT_TRUE(sim::AddFakeUsbDevice(tree.path(), meter, &error));
  qputenv("PHONIX_SYSFS_ROOT", tree.path().toLocal8Bit());
  panel->SelectMeterType(mtQlm5Usb);
  EXPECT_EQ(view.Last().meterPorts, QStringList({"żaden", "QLM-5 A1"}));
  EXPECT_EQ(view.Last().meterPortIndex, 1);
  EXPECT_TRUE(view.Last().meterPortChosen);
  ASSERT_TRUE(panel->Meter().LinkOpen());
  EXPECT_EQ(view.Last().meterStatus, " QLM-5 .USB: Połączony");
  // Remembered by its place on the bus, with the description beside it.
  EXPECT_EQ(panel->RememberedPort(mtQlm5Usb), "16777248=QLM-5 A1");
  // The meter is asked who it is, as over its serial line.
  EXPECT_FALSE(far_.ReadAtLeast(6).isEmpty());
  // Another meter type releases the device.
  panel->SelectMeterType(mtQlm9);
  EXPECT_EQ(panel->Meter().Qlm5UsbLink().DeviceIndex(), 0);
  EXPECT_FALSE(panel->Meter().Qlm5UsbLink().PortOpen());
  qunsetenv("PHONIX_SYSFS_ROOT");
}

// Two QLM-5 without serial numbers share one description; the selector
// shows where each sits, and the one chosen is opened and remembered.
TEST_F(DevicePanelTest, SecondOfTwoAlikeUsbMetersIsChosenAndRemembered) {
  test::TPseudoTerminal second;
  QTemporaryDir tree;
  sim::TFakeUsbDevice one;
  one.device = far_.Path();
  one.serial = "";
  sim::TFakeUsbDevice two = one;
  two.ttyName = "ttyUSB1";
  two.device = second.Path();
  two.portChain = "3";
  QString error;
  ASSERT_TRUE(sim::AddFakeUsbDevice(tree.path(), one, &error));
  ASSERT_TRUE(sim::AddFakeUsbDevice(tree.path(), two, &error));
  qputenv("PHONIX_SYSFS_ROOT", tree.path().toLocal8Bit());
  panel->SelectMeterType(mtQlm5Usb);
  const QStringList shown{"żaden", "QLM-5 (USB 1-2)", "QLM-5 (USB 1-3)"};
  EXPECT_EQ(view.Last().meterPorts, shown);
  EXPECT_EQ(panel->Meter().Qlm5UsbLink().ChosenLocation(), 0x01000020u);

  // As the selector's entry and as its text (phonix-tool's --meter-port).
  for (const bool byText : {false, true}) {
    panel->SelectMeterChoice(1);
    if (byText) {
      panel->SelectMeterPort(shown[2]);
    } else {
      panel->SelectMeterChoice(2);
    }
    EXPECT_EQ(panel->Meter().Qlm5UsbLink().ChosenLocation(), 0x01000030u) << byText;
    EXPECT_EQ(view.Last().meterPortIndex, 2) << byText;
    ASSERT_TRUE(panel->Meter().LinkOpen()) << byText;
    EXPECT_EQ(panel->RememberedPort(mtQlm5Usb), "16777264=QLM-5") << byText;
  }
  EXPECT_FALSE(second.ReadAtLeast(6).isEmpty());

  // Back to the USB meter, or at the next start: the same one of the two.
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterType(mtQlm5Usb);
  EXPECT_EQ(panel->Meter().Qlm5UsbLink().ChosenLocation(), 0x01000030u);
  TDeviceConfig config;
  config.meterType = mtQlm5Usb;
  config.usbDevice = panel->RememberedPort(mtQlm5Usb);
  panel = std::make_unique<TDevicePanel>();
  panel->SetView(&view);
  panel->ApplyDeviceConfig(config);
  EXPECT_EQ(panel->Meter().Qlm5UsbLink().ChosenLocation(), 0x01000030u);
  EXPECT_EQ(view.Last().meterPortIndex, 2);
  qunsetenv("PHONIX_SYSFS_ROOT");
}

// udev gives a new device node its group a moment after the node appears: a
// meter whose first open is refused is opened as soon as it can be, and the
// panel asks it who it is. A pseudo-terminal not yet unlocked refuses every
// open, also to root.
TEST_F(DevicePanelTest, UsbMeterRefusedAtFirstIsOpenedOnceItMayBe) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  QTemporaryDir tree;
  sim::TFakeUsbDevice meter;
  meter.device = QString::fromLocal8Bit(::ptsname(master));
  QString error;
  ASSERT_TRUE(sim::AddFakeUsbDevice(tree.path(), meter, &error));
  qputenv("PHONIX_SYSFS_ROOT", tree.path().toLocal8Bit());
  test::TScriptedConfirmation messages;
  panel->SelectMeterType(mtQlm5Usb);
  ASSERT_EQ(view.Last().meterPorts.size(), 2);
  EXPECT_FALSE(panel->Meter().LinkOpen());
  EXPECT_EQ(panel->Meter().Qlm5UsbLink().LastStatus(), lsAccessDenied);

  ASSERT_EQ(::unlockpt(master), 0);
  ASSERT_TRUE(test::WaitUntil(
      [&] { return panel->Meter().LinkOpen() && view.Last().meterPortIndex == 1; }));
  EXPECT_EQ(panel->RememberedPort(mtQlm5Usb), "16777248=QLM-5 SIM00001");
  QByteArray asked;
  ASSERT_TRUE(test::WaitUntil([&] {
    char bytes[64];
    for (ssize_t n; (n = ::read(master, bytes, sizeof bytes)) > 0;) asked.append(bytes, n);
    return asked.size() >= 6;
  }));
  ::close(master);
  qunsetenv("PHONIX_SYSFS_ROOT");
}

TEST_F(DevicePanelTest, SilentQlm9IsPolledEveryTickUntilItAnswers) {
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().LinkOpen());
  EXPECT_EQ(far_.ReadAtLeast(8), ToByteArray(Qlm9SetModeFrame(mmLevel)));
  const QByteArray poll = ToByteArray(Qlm9PollFrame());
  EXPECT_EQ(far_.ReadAtLeast(3 * poll.size()).left(3 * poll.size()), poll + poll + poll);
}

TEST_F(DevicePanelTest, AnalyserModeFallsBackToWhatTheMeterOffers) {
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterPort(far_.Path());
  const auto sent = [this](const TBytes& expected) {
    EXPECT_EQ(far_.ReadAtLeast(static_cast<qsizetype>(expected.size())), ToByteArray(expected));
  };
  sent(Qlm9SetModeFrame(mmLevel));
  // A request within the link's least gap waits in its queue.
  panel->Meter().State().options = {true, false};
  panel->Meter().SetAnalyserMode(mmThirdOctave);
  sent(Qlm9SetModeFrame(mmOctave));
  EXPECT_EQ(panel->Meter().State().requestedMode, mmOctave);
  panel->Meter().State().options = {};
  panel->Meter().SetAnalyserMode(mmOctave);
  sent(Qlm9SetModeFrame(mmLevel));
  EXPECT_EQ(panel->Meter().State().requestedByUser, 0);
  // Offering both, a band type of neither falls back to one-third octaves.
  panel->Meter().State().options = {true, true};
  panel->Meter().SetAnalyserMode(kMeterModeOther);
  sent(Qlm9SetModeFrame(mmThirdOctave));
}

// A run's mode is applied once the meter has identified itself and told its
// options, never before (it would fall back to level mode); a meter that
// cannot take it ends the wait as stopped.
TEST_F(DevicePanelTest, WaitAppliesTheRunModeOnceTheMeterToldItsOptions) {
  panel->SelectMeterType(mtQlm5Serial);
  run.running = true;
  std::vector<bool> applied;  // the third-octave option seen by each application
  {
    TDeviceWait wait(*panel);
    wait.ApplyModeWhenKnown([&] {
      applied.push_back(panel->Meter().State().options.thirdOctave);
      QTimer::singleShot(0, &wait, &TDeviceWait::Stop);
      return true;
    });
    QTimer::singleShot(0, [&] {
      wait.MeterReady(true);  // a report from before the meter identified itself
      Reply(panel->Meter().Qlm5Link(), EncodeQlm5Info({"QLM-5", "V 2.3.0020"}));
      EXPECT_TRUE(applied.empty());
      Reply(panel->Meter().Qlm5Link(), EncodeQlm5Config({true, true}));
    });
    EXPECT_FALSE(wait.Exec());
    EXPECT_EQ(applied, std::vector<bool>{true});
  }
  run.running = true;
  TDeviceWait refused(*panel);
  refused.ApplyModeWhenKnown([] { return false; });
  EXPECT_FALSE(refused.Exec());
  EXPECT_EQ(run.stops, 2);
}

// While a run has them disabled, the user's choices of meter type, ports,
// mode, band, range and speed change nothing.
TEST_F(DevicePanelTest, RunControlsDisabledIgnoreTheUsersChoices) {
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().LinkOpen());
  EXPECT_EQ(far_.ReadAtLeast(8), ToByteArray(Qlm9SetModeFrame(mmLevel)));
  panel->Meter().State().options = {true, true};
  panel->EnableRunControls(false);
  EXPECT_FALSE(view.Last().runControlsEnabled);
  const TMeterState before = panel->Meter().State();
  panel->SelectMeterType(mtSvan);
  panel->SelectMeterPort(NoPortName(0));
  panel->SetAnalyserModeClick();
  panel->SelectBand(mmThirdOctave);
  panel->SetQlm9LineSettings({br009600, pbEven, dbSeven, sbTwo});
  panel->MeterDisconnect();
  EXPECT_EQ(panel->Meter().Type(), mtQlm9);
  EXPECT_TRUE(panel->Meter().LinkOpen());
  EXPECT_EQ(panel->Meter().State().requestedMode, before.requestedMode);
  EXPECT_EQ(panel->Qlm9LineSettings().baudRate, br038400);

  panel->EnableRunControls(true);
  panel->SetAnalyserModeClick();
  EXPECT_EQ(panel->Meter().State().requestedMode, mmOctave);
}

// "Zawsze pokazuj to okno dla bieżącej aplikacji" cleared: the manual
// calibration question is not asked again.
TEST_F(DevicePanelTest, ManualCalibrationQuestionKeepsItsCheckBox) {
  test::TScriptedConfirmation script;
  script.Then(ansYes, false);
  panel->SetCalibrationModeChecked(true);
  panel->ArrowClick(+1);
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().checkBoxText, "Zawsze pokazuj to okno dla bieżącej aplikacji");
  panel->SetCalibrationModeChecked(false);
  panel->SetCalibrationModeChecked(true);
  panel->ArrowClick(-1);
  EXPECT_EQ(script.Asked().size(), 1u);
}

// A measuring SVAN is stopped and its link reopened; the mode asked for
// goes out without the previous one first.
TEST_F(DevicePanelTest, SvanModeButtonSendsOnlyTheModeAskedFor) {
  panel->SelectMeterType(mtSvan);
  panel->SelectMeterPort(far_.Path());
  ASSERT_TRUE(panel->Meter().LinkOpen());
  panel->Meter().State().requestedByUser = 1;
  panel->Meter().State().measuring = true;
  far_.Read();
  panel->SetLevelModeClick();
  const QByteArray sent = far_.ReadAtLeast(1);
  EXPECT_TRUE(sent.contains("#1,X1;")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("X2")) << sent.toStdString();
}

// The SVAN's last message of a measurement ("!") ends a run only while the
// panel's reading runs: a late one after the panel stopped is ignored.
TEST_F(DevicePanelTest, SvanLastMessageStopsOnlyWhileAReadingRuns) {
  panel->SelectMeterType(mtSvan);
  run.running = true;
  Reply(panel->Meter().SvanLink(), EncodeSvanLevel(1600, true));
  EXPECT_EQ(run.stops, 0);
  EXPECT_TRUE(run.levels.empty());
  panel->RefreshStartStop(true);
  Reply(panel->Meter().SvanLink(), EncodeSvanLevel(1600, true));
  EXPECT_EQ(run.stops, 1);
}

// A QLM-9 that is set up and idle while it should measure gets one start
// per reply, not a second one from the configured step.
TEST_F(DevicePanelTest, IdleQlm9ReplyGetsOneStart) {
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterPort(far_.Path());
  const QByteArray mode = ToByteArray(Qlm9SetModeFrame(mmLevel));
  ASSERT_EQ(far_.ReadAtLeast(mode.size()), mode);
  TMeterState& state = panel->Meter().State();
  state.identified = true;
  state.rangeRead = true;
  state.filterRead = true;
  state.filter = state.requestedFilter;
  state.range = state.requestedRange;
  state.shouldMeasure = true;
  TQlm9Status status;
  status.mode = mmLevel;
  status.range = static_cast<uint8_t>(state.requestedRange);
  status.time = state.requestedTime;
  status.filterHigh = 1;  // filter 16
  Reply(panel->Meter().Qlm9Link(), EncodeQlm9Status(status));
  const QByteArray start = ToByteArray(Qlm9StartStopFrame(true));
  EXPECT_EQ(far_.ReadAtLeast(start.size()), start);
  // A second start would be queued first: the poll after it is what follows.
  panel->Meter().Poll();
  const QByteArray poll = ToByteArray(Qlm9PollFrame());
  EXPECT_EQ(far_.ReadAtLeast(poll.size()), poll);
}

// A run that ended synchronised leaves the next one to synchronise anew: the
// idle meter's reply while that run is still being set up must not stop it.
TEST_F(DevicePanelTest, TheNextRunIsNotStoppedByTheIdleMeterBeforeItsStart) {
  panel->SelectMeterType(mtQlm9);
  panel->SelectMeterPort(far_.Path());
  TMeterState& state = panel->Meter().State();
  state.identified = true;
  state.rangeRead = true;
  state.filterRead = true;
  state.filter = state.requestedFilter;
  state.range = state.requestedRange;
  RunOn(2);
  Offer(1);
  ASSERT_TRUE(state.synchronised);
  panel->BtnSTOP();  // the run's end
  run.running = false;
  RunOn(2);  // the next run, its meter not started yet
  TQlm9Status idle;
  idle.mode = mmLevel;
  idle.range = static_cast<uint8_t>(state.requestedRange);
  idle.time = state.requestedTime;
  idle.filterHigh = 1;  // filter 16
  Reply(panel->Meter().Qlm9Link(), EncodeQlm9Status(idle));
  EXPECT_EQ(run.stops, 0);
}

TEST_F(DevicePanelTest, CalibratorLevelIsCleanedRoundedAndLimited) {
  struct TCase {
    const char* typed;
    const char* shown;
  };
  const TCase cases[] = {{"150", "134,0dB"},       {"93.46", "93,5dB"},     {"", "93,5dB"},
                         {"abc", "93,5dB"},        {"9x4,1.2dB", "94,1dB"}, {"50", "84,0dB"},
                         {" 114,04 dB", "114,0dB"}};
  for (const TCase& c : cases) {
    panel->EditCalibratorText(QString::fromUtf8(c.typed));
    EXPECT_EQ(panel->Display().calibratorText.toStdString(), c.shown) << c.typed;
  }
  panel->StepCalibrator(10);
  panel->StepCalibrator(10);
  EXPECT_EQ(panel->CalibratorLevel(), 134.0);
  panel->StepCalibrator(-0.1);
  EXPECT_EQ(panel->Display().calibratorText.toStdString(), "133,9dB");
}

}  // namespace
}  // namespace phonix
