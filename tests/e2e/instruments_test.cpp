// The device panel's instrument logic against the simulated instruments on
// pseudo-terminals: choosing the ports, identifying and configuring each meter
// type in each mode, running and stopping, the multiplexer channel rules,
// lost communication, the port search and the device wait.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "devices/links/comm_monitor.h"
#include "devices/links/link_bytes.h"
#include "devices/meter/meter_commands.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"
#include "instrument_fakes.h"
#include "scripted_confirmation.h"
#include "sim_process.h"

namespace phonix {
namespace {

// Each test runs the real device panel in this process and lets a simulator process play the
// multiplexer and the meter. The fixture starts the simulator, publishes its ports through
// PHONIX_SERIAL_PORTS and wires the panel to a fake strip, run and view. Tests then connect, set a
// mode and measure, in that order, and wait for a state to appear before the next step relies on
// it. Readings come back through the panel to the checked run, which compares the channel before
// it stores them.
constexpr int kPatienceMs = 30000;  // generous: CI runs on two loaded cores

bool WaitFor(const std::function<bool()>& condition, int ms = kPatienceMs) {
  return EventWait(ms, condition);
}

// A run that also checks, for every reading, that the multiplexer showed the
// run's channel, and notes the meter's elapsed counter.
class TCheckedRun : public test::TFakeRun {
 public:
  void AcceptLevel(bool overload, double level) override {
    // Checking first notes one elapsed entry for each delivered reading, level or spectrum, so
    // positions in that list can mark a moment of the test.
    Check();
    TFakeRun::AcceptLevel(overload, level);
  }
  void AcceptSpectrum(std::span<const uint8_t> words, uint32_t size, bool overload) override {
    Check();
    TFakeRun::AcceptSpectrum(words, size, overload);
  }
  // Both kinds are added up so that Measure can count new readings without knowing the mode.
  std::size_t Readings() const { return levels.size() + spectra.size(); }

  // Not owned. MakePanel sets it before any port is selected, because Check dereferences it on
  // every reading.
  TDevicePanel* panel = nullptr;
  std::vector<int> elapsed;

 private:
  void Check() {
    if (panel->Meter().Type() != mtSvan) {
      // EXPECT rather than ASSERT: a wrong channel is reported, yet the counter below is still
      // noted.
      EXPECT_EQ(panel->Strip()->Index(), channel);
    }
    elapsed.push_back(panel->Meter().State().lastElapsed);
  }
};

// Keeps what goes out to the meter, block by block, so that a test can count how often one exact
// request was sent.
class TRecordingMonitor : public TCommMonitor {
 public:
  void AddReceived(const QByteArray&) override {}
  void AddSent(const QByteArray& block) override { sent.push_back(block); }
  void AddFrame(const QByteArray&) override {}
  std::vector<QByteArray> sent;
};

class TRecordingWaitView : public TDeviceWaitView {
 public:
  TRecordingWaitView() { clock.start(); }
  void ShowWaitStatus(const QString& mplx, const QString&) override {
    // Only the first "OK" counts; -1 stands for not seen yet. The time is in milliseconds since
    // the view was constructed.
    if (mplx == "OK" && mplxReadyAt < 0) mplxReadyAt = clock.elapsed();
  }
  void ShowWaitProgress(int) override {}
  QElapsedTimer clock;
  qint64 mplxReadyAt = -1;
};

class InstrumentsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The panel goes first, while the terminals it has open still exist. The variable is cleared
    // last so that the next test does not inherit ports of a finished simulator.
    panel.reset();
    sim.reset();
    qunsetenv("PHONIX_SERIAL_PORTS");
  }

  // Fluctuation is off and the source is 95 dB, so levels can be computed beforehand. The time
  // scale speeds up the simulator only; the panel keeps real time.
  void Start(const QString& meter, const QStringList& extra = {}, const QString& timeScale = "10") {
    sim =
        std::make_unique<test::TSimProcess>(QStringList{"--meter", meter, "--time-scale", timeScale,
                                                        "--fluctuation", "0", "--lwa", "95"} +
                                            extra);
    ASSERT_TRUE(sim->Ready());
    qputenv("PHONIX_SERIAL_PORTS", sim->Ports().toLocal8Bit());
    MakePanel();
  }
  void MakePanel() {
    // The new panel is constructed before the assignment destroys an earlier one. Reset the panel
    // beforehand if the old one must have let go of its ports.
    panel = std::make_unique<TDevicePanel>();
    panel->SetStrip(&strip);
    // One object is both the run control and the result sink, so the run's flags and its readings
    // are found in one place.
    panel->SetRunControl(&run);
    panel->SetResultSink(&run);
    panel->SetView(&view);
    run.panel = panel.get();
  }
  void Connect(TMeterType type) {
    panel->SelectMplxPort(sim->mplx);
    panel->SelectMeterType(type);
    panel->SelectMeterPort(sim->meter);
    // An open link does not mean that the instrument has answered; identification and
    // configuration are waited for separately.
    ASSERT_TRUE(panel->Mplx().LinkOpen());
    ASSERT_TRUE(panel->Meter().LinkOpen());
  }
  bool Configured(int bandType) {
    const TModeIndicators& i = panel->Display().indicators;
    const bool indicators =
        bandType == 0 ? i.levelActive && i.levelConfigOK : i.analyserActive && i.analyserConfigOK;
    // The indicators alone are not enough: the meter state must agree and no job may be left in
    // the SVAN queue.
    return indicators && panel->Meter().State().configured &&
           panel->Meter().SvanQueue().JobCount() == 0;
  }
  void SetMode(int bandType) {
    // An SVAN gets its band mode before the analyser mode: 3 for octaves (band type 1), 4 for
    // one-third octaves (band type 2).
    if (panel->Meter().Type() == mtSvan && bandType > 0)
      panel->Meter().SvanSetBandMode(bandType == 1 ? 3 : 4);
    if (bandType == 0) {
      panel->Meter().SetLevelMode();
    } else {
      panel->Meter().SetAnalyserMode(bandType);
    }
    ASSERT_TRUE(WaitFor([&] { return Configured(bandType); })) << "mode " << bandType;
  }
  // Switches to the channel, starts the meter with a run waiting for
  // readings, takes `count` readings and stops.
  void Measure(int channel, std::size_t count) {
    panel->Mplx().SelectChannel(channel);
    // The strip must have arrived before the run takes readings, or the first ones would fail the
    // channel check.
    ASSERT_TRUE(WaitFor([&] { return strip.Index() == channel; }));
    run.channel = channel;
    run.running = true;
    // Readings pile up over the whole test, so only those beyond this count belong to the present
    // measurement.
    const std::size_t before = run.Readings();
    panel->BtnSTART();
    ASSERT_TRUE(WaitFor([&] { return run.Readings() >= before + count; }));
    panel->BtnSTOP();
    run.running = false;
    // Waiting for the stop to finish lets the next SetMode begin with an idle meter and an empty
    // queue.
    ASSERT_TRUE(
        WaitFor([&] { return !panel->Running() && panel->Meter().SvanQueue().JobCount() == 0; }));
  }
  // Starts a run as the sequencer does: the channel, the meter forced into
  // its mode while the wait window waits for both, then the start.
  bool StartRun(int channel, TDeviceWaitView* waitView = nullptr) {
    run.running = true;
    run.onHold = true;
    run.channel = channel;
    panel->Mplx().SelectChannel(channel);
    panel->Meter().State().shouldMeasure = true;
    panel->Meter().State().forcing = false;
    TDeviceWait wait(*panel, waitView);
    panel->Meter().SetLevelMode();
    const bool ok = wait.Exec();
    // The wait can fail or the run can be stopped during it. Either way the start button is not
    // pressed and the run stays on hold.
    if (!ok || !run.running) return false;
    panel->Meter().SetStartedMark(false);
    panel->BtnSTART();
    run.onHold = false;
    return true;
  }

  std::unique_ptr<test::TSimProcess> sim;
  test::TFakeStrip strip;
  TCheckedRun run;
  test::TRecordingPanelView view;
  // Declared last and therefore destroyed first, before the strip, run and view it points to.
  std::unique_ptr<TDevicePanel> panel;
};

// Word i is little-endian, in tenths of a decibel: bytes B6 03 are 950, hence 95.0 dB. The caller
// must make sure that 2 * i + 2 bytes are there.
double Level(std::span<const uint8_t> words, std::size_t i) {
  return (words[2 * i] | (words[2 * i + 1] << 8)) / 10.0;
}

TEST_F(InstrumentsTest, Qlm5ThroughLevelOctaveAndThirdOctaveModes) {
  Start("qlm5");
  Connect(mtQlm5Serial);
  ASSERT_TRUE(WaitFor(
      [&] { return panel->Meter().State().identified && panel->Mplx().State().infoReceived; }));
  EXPECT_EQ(panel->Display().meterStatus, " " + sim->meter + QString::fromUtf8(": Połączony"));
  SetMode(0);
  Measure(2, 3);
  ASSERT_GE(run.levels.size(), 3u);
  // The hemisphere of 2 m has 25.1 m², which takes off 14.0 dB: about 81 dB is expected, and 75 to
  // 87 dB passes.
  EXPECT_NEAR(run.levels.back().level, 95 - 10 * std::log10(2 * std::numbers::pi * 4),
              6);  // 2 m from the source

  SetMode(1);
  Measure(5, 2);
  ASSERT_GE(run.spectra.size(), 2u);
  // Here the size argument is 0 and the length comes from the words themselves; the SVAN test
  // checks the size instead.
  EXPECT_EQ(run.spectra[0].size, 0u);
  ASSERT_GE(run.spectra[0].words.size(), 2u * 9);
  EXPECT_GT(Level(run.spectra[0].words, 4), 40);  // the 500 Hz octave

  SetMode(2);
  // Octave spectra stay in the list, so two more are required before the last one can be taken for
  // a one-third-octave spectrum.
  const std::size_t octaves = run.spectra.size();
  Measure(0, 2);
  ASSERT_GE(run.spectra.size(), octaves + 2);
  EXPECT_GE(run.spectra.back().words.size(), 2u * 29);
  EXPECT_EQ(panel->Meter().State().mode, mmThirdOctave);
}

TEST_F(InstrumentsTest, Qlm9ThroughTheModesAndADisconnectStopsTheRun) {
  Start("qlm9");
  Connect(mtQlm9);
  SetMode(0);
  Measure(1, 3);
  SetMode(1);
  Measure(1, 2);
  ASSERT_GE(run.spectra.size(), 2u);
  EXPECT_GE(run.spectra.back().words.size(), 2u * 9);
  SetMode(2);
  // The comparison below starts one entry after this mark, so that no pair spans two measurements.
  const std::size_t first = run.elapsed.size();
  Measure(3, 3);
  EXPECT_GE(run.spectra.back().words.size(), 2u * 29);
  // Within one measurement the meter's counter only goes up: one reading a second.
  for (std::size_t i = first + 1; i < run.elapsed.size(); ++i)
    EXPECT_GT(run.elapsed[i], run.elapsed[i - 1]);

  // "Rozłączony" from a maker's meter stops a run at once.
  run.running = true;
  panel->BtnSTART();
  // Disconnecting only once the meter measures makes sure that there is a run to stop. The stop is
  // then expected without waiting, within the call itself.
  ASSERT_TRUE(WaitFor([&] { return panel->Meter().State().measuring; }));
  panel->MeterDisconnect();
  EXPECT_EQ(run.stops, 1);
}

TEST_F(InstrumentsTest, SvanThroughLevelOctaveAndThirdOctaveModes) {
  // At 5 a simulated second lasts 200 ms instead of 100 ms, which leaves more room for the silence
  // that ends a received block.
  Start("svan", {}, "5");
  Connect(mtSvan);
  SetMode(0);
  EXPECT_TRUE(panel->Display().meterInfoEnabled);
  Measure(0, 3);
  SetMode(1);
  Measure(0, 2);
  ASSERT_GE(run.spectra.size(), 2u);
  EXPECT_EQ(run.spectra.back().size, 2u * 15);  // 14 octave bands and the total
  SetMode(2);
  const std::size_t octaves = run.spectra.size();
  Measure(0, 2);
  ASSERT_GE(run.spectra.size(), octaves + 2);
  // Three bands for each of the 14 octaves make 42, and the total makes 43 words of two bytes.
  EXPECT_EQ(run.spectra.back().size, 2u * 43);
}

TEST_F(InstrumentsTest, ResultsOffTheRunChannelAreNotTakenAndTheChannelIsSelectedAgain) {
  Start("qlm5");
  Connect(mtQlm5Serial);
  SetMode(0);
  panel->Mplx().SelectChannel(6);
  ASSERT_TRUE(WaitFor([&] { return strip.Index() == 6; }));
  run.channel = 6;
  run.running = true;
  panel->BtnSTART();
  ASSERT_TRUE(WaitFor([&] { return run.levels.size() >= 2; }));
  // At least 2 here, because each reading adds an entry, so the loop below can look at the entry
  // before this one.
  const std::size_t before = run.elapsed.size();

  // Someone switches the multiplexer away: the logic brings it back.
  panel->StripChannelChosen(9);
  // The target channel alone would not show that readings resumed. Each new one also passes the
  // channel check, so none was taken on channel 9.
  ASSERT_TRUE(WaitFor([&] {
    return panel->Mplx().State().targetChannel == 6 && run.elapsed.size() >= before + 3;
  }));
  EXPECT_EQ(strip.Index(), 6);
  // Seconds are lost from the first one off the channel until one whole
  // second after it came back: the one after the switch may mix positions.
  int gap = 0;
  for (std::size_t i = before; i < run.elapsed.size(); ++i)
    gap = std::max(gap, run.elapsed[i] - run.elapsed[i - 1]);
  // A step of 3, say from 5 to 8, means that two whole seconds were left out.
  EXPECT_GE(gap, 3);
  panel->BtnSTOP();
}

TEST_F(InstrumentsTest, DroppedRepliesLeadToNoAnswerAndANewIdentification) {
  Start("qlm5", {"--drop-every", "4", "--fault-target", "meter"});
  TRecordingMonitor monitor;
  panel->SetMeterMonitor(&monitor);
  Connect(mtQlm5Serial);
  // Searching all displays shown so far finds the message even if it was replaced between two
  // polls.
  const auto noAnswer = [&] {
    return std::any_of(view.shown.begin(), view.shown.end(), [](const TPanelDisplay& d) {
      return d.meterStatus.contains("Brak komunikacji");
    });
  };
  ASSERT_TRUE(WaitFor(noAnswer));
  // Recovery must show after this point; the first identification may have enabled the meter
  // information already.
  const std::size_t lost = view.shown.size();
  const QByteArray identify = ToByteArray(MeterRequestInfoFrame(mtQlm5Serial));
  ASSERT_TRUE(WaitFor([&] {
    // One request belongs to the first connection, the second proves that the panel identified the
    // meter anew.
    return std::count(monitor.sent.begin(), monitor.sent.end(), identify) >= 2 &&
           std::any_of(view.shown.begin() + static_cast<std::ptrdiff_t>(lost), view.shown.end(),
                       [](const TPanelDisplay& d) { return d.meterInfoEnabled; });
  }));
}

TEST_F(InstrumentsTest, PortSearchFindsTheMultiplexerBesideAnEchoingPort) {
  Start("qlm5");
  test::TSimProcess echo({"--echo", "--fault-target", "mplx"});
  ASSERT_TRUE(echo.Ready());
  // The real multiplexer and a port that sends back what it receives are both offered, so an
  // answer of any kind must not be enough.
  qputenv("PHONIX_SERIAL_PORTS", (sim->Ports() + ":" + echo.mplx).toLocal8Bit());
  MakePanel();
  ASSERT_TRUE(panel->SearchMplxPort());
  EXPECT_EQ(panel->Mplx().Link().COMPort(), sim->mplx);
  EXPECT_TRUE(WaitFor([&] { return panel->Mplx().State().infoReceived; }));

  // Without the multiplexer the echo is no answer.
  test::TScriptedConfirmation script;
  script.Then(ansYes);
  // The old panel gives up the multiplexer port before the list without it is published.
  panel.reset();
  qputenv("PHONIX_SERIAL_PORTS", (sim->meter + ":" + echo.mplx).toLocal8Bit());
  MakePanel();
  EXPECT_FALSE(panel->SearchMplxPort());
  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, "Nie znaleziono dołączonego multipleksera.");
  EXPECT_EQ(script.Last().caption, "Phonix Station");
}

TEST_F(InstrumentsTest, DeviceWaitEndsAboutTwoAndAHalfSecondsAfterTheMultiplexer) {
  Start("qlm9");
  Connect(mtQlm9);
  SetMode(0);
  TRecordingWaitView waitView;
  ASSERT_TRUE(StartRun(4, &waitView));
  const qint64 ended = waitView.clock.elapsed();
  // Without this, a multiplexer that never showed "OK" would enter the difference as -1.
  ASSERT_GE(waitView.mplxReadyAt, 0);
  EXPECT_GE(ended - waitView.mplxReadyAt, 2400);
  // With "OK" at 300 ms the wait must end between 2700 and 4300 ms; the wider margin above allows
  // for a loaded machine.
  EXPECT_LE(ended - waitView.mplxReadyAt, 4000);
  // The meter was started during the wait; readings follow the start.
  ASSERT_TRUE(WaitFor([&] { return run.levels.size() >= 2; }));
}

TEST_F(InstrumentsTest, OldQlm5FirmwareEndsTheWaitWithTheVersionMessage) {
  test::TScriptedConfirmation script;
  // Two boxes are expected: one when the meter has identified itself, one from the device wait.
  // The answers are in place before the simulator starts.
  script.Then(ansYes).Then(ansYes);
  Start("qlm5", {"--firmware", "V 2.2.0017"});
  Connect(mtQlm5Serial);
  SetMode(0);
  ASSERT_TRUE(WaitFor([&] { return script.Asked().size() == 1; }));
  // Searching backwards from position 0 matches only there, so this tests the beginning of the
  // text and leaves the rest open.
  EXPECT_EQ(script.Asked()[0].text.rfind(
                "UWAGA\r\nOprogramowanie dołączonego miernika QLM-5 ma numer wersji: 2.2.0017", 0),
            0u);
  EXPECT_FALSE(StartRun(2));
  ASSERT_EQ(script.Asked().size(), 2u);
  EXPECT_EQ(script.Last().caption, "UWAGA");
  EXPECT_EQ(script.Last().text, TDeviceWait::VersionMessage("2.2.0017").toStdString());
  // The refused wait stops the run exactly once, and since the meter was not started no level may
  // have arrived.
  EXPECT_EQ(run.stops, 1);
  EXPECT_TRUE(run.levels.empty());
}

}  // namespace
}  // namespace phonix
