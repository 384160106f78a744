// The multiplexer calibration against a fake multiplexer and meter: channels
// with gain errors, a sluggish gain, gains beyond the adjustment range,
// check-only mode and the meter restored at the end.
#include "measure/mplx_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/tdata.h"
#include "measure/calibration_instruments.h"
#include "measure/calibration_view.h"
#include "measure/mplx.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

using test::TScriptedConfirmation;

constexpr double kNominal = 94.0;
constexpr double kCorrection = 0.3;
// Equals kNominal + kCorrection, so a channel whose total gain is 0 dB reads exactly the required
// level.
constexpr double kCalibrator = 94.3;  // what the calibrator puts on the microphone
constexpr double kGainLimit = 3.0;    // adjustment range of the fake multiplexer, dB
// Finer than the 0.05 dB tolerance the tests check, so single steps can land inside it without
// jumping across.
constexpr double kGainStep = 0.02;

const std::string kAtMaximum =
    "Osiągnięto maksimum zakresu regulacji.\r\n"
    "Należy zwiększyć poziom kalibracji\r\nużytego miernika poziomu dźwięku.";
const std::string kAtMinimum =
    "Osiągnięto minimum zakresu regulacji.\r\n"
    "Należy zmniejszyć poziom kalibracji\r\nużytego miernika poziomu dźwięku.";

// A multiplexer with per-channel gain errors and a meter that reads the
// calibrator through it, plus the device panel, the clock and the dialog.
class TBench : public TCalibrationInstruments, public TCalibrationView {
 public:
  // Keeps a reference to the strip, which must therefore outlive the bench.
  explicit TBench(TMplx& strip) : strip_(strip) {
    // Sized for any strip: the fixture sets its strip up after the bench.
    gainError.assign(TMplx::kMaxCount, 0.0);
    adjustment.assign(gainError.size(), 0.0);
    share.assign(gainError.size(), 1.0);
  }

  // The level the meter reads on the connected channel.
  double Level() const { return kCalibrator + Gain(channel); }
  // Sum of the fixed error and what the multiplexer has added so far. Calibration succeeds by
  // driving it towards 0, for example an error of 1.2 with an adjustment of -1.2.
  double Gain(int c) const {
    return gainError[static_cast<std::size_t>(c)] + adjustment[static_cast<std::size_t>(c)];
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  // Matches the start of an entry, while Count needs the whole text. "step 1" therefore also finds
  // "step 10", but not "step -1".
  bool Logged(const std::string& prefix) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
  // One second of the meter: pending multiplexer replies first, then the reading.
  void Second(TMplxCalibration& calibration) {
    // The clock counts milliseconds and moves before anything is delivered, so the replies and the
    // reading both carry the new time.
    now += 1000;
    while (!replies.empty()) {
      const std::uint8_t code = replies.front();
      // The reply leaves the queue before it is handed over, because the handler may send another
      // gain command. The reply to that command joins the queue and is delivered within the same
      // second.
      replies.pop_front();
      calibration.AcceptMplxCalibrationReply(code);
    }
    // A reading is passed on while the meter is started, a calibration is running and its results
    // are not on hold. The state is checked after the replies, since they may have changed it.
    if (measuring && calibration.CalibrationRunning() && !calibration.ResultsOnHold()) {
      calibration.AcceptCalibrationLevel(false, Level());
    }
  }
  void RunToEnd(TMplxCalibration& calibration) {
    // The limit of 600 simulated seconds turns a calibration that never finishes into a failed
    // assertion instead of an endless loop.
    for (int s = 0; s < 600 && calibration.Running(); ++s) Second(calibration);
    ASSERT_FALSE(calibration.Running());
  }

  // --- TCalibrationInstruments ---
  bool LinksOpen() override { return linksOpen; }
  bool MeterIsSvan() override { return svan; }
  int MplxMaxResponseTime() override { return 1500; }
  int MeterRequestedMode() override { return meterMode; }
  int MeterRange() override { return range; }
  void PrepareMeterToMeasure() override { log.push_back("prepare"); }
  void ClearStartedMark() override { log.push_back("clear started"); }
  void MplxSelectChannel(int c) override {
    log.push_back("select " + std::to_string(c));
    channel = c;
    // Setting the index here means that no test has to deliver a separate confirmation. Tests that
    // need the strip to disagree with the bench set the index themselves.
    strip_.SetIndex(c);  // the multiplexer confirms at once
  }
  void MplxSetCalibrationMode(bool on) override {
    log.push_back(on ? "calmode on" : "calmode off");
    calibrationMode = on;
  }
  void MplxAdjustGain(float delta) override {
    log.push_back("adjust " + std::to_string(channel));
    // The share scales fine adjustments but not single steps. With a share of 0.5 a request for
    // 2.8 dB moves the gain by 1.4 dB, while a step still moves it by the full 0.02 dB.
    ChangeGain(delta * share[static_cast<std::size_t>(channel)]);
  }
  void MplxStepGain(int steps) override {
    log.push_back("step " + std::to_string(steps));
    ChangeGain(steps * kGainStep);
  }
  void MeterSetLevelMode() override { log.push_back("level mode"); }
  void MeterSetAnalyserMode(int bandType) override {
    log.push_back("analyser mode " + std::to_string(bandType));
  }
  void SvanSetRange(int r) override { log.push_back("svan range " + std::to_string(r)); }
  void SvanSetParamQ(bool on) override { log.push_back(on ? "svan q on" : "svan q off"); }
  void SvanSetParamE(int e) override { log.push_back("svan e " + std::to_string(e)); }
  void PressMeterStart() override {
    log.push_back("start");
    measuring = true;
  }
  void PressMeterStop() override {
    log.push_back("stop");
    measuring = false;
  }
  bool PanelMeasuring() override { return measuring; }
  bool WaitForInstruments() override {
    log.push_back("wait");
    return waitOk;
  }
  std::int64_t TickCount() override { return now; }
  void Sleep(int ms, const std::function<bool()>&) override {
    // Time jumps forward without blocking, and the callback passed in is not consulted.
    now += ms;
    // The hook is emptied before it is called, so a further wait started from inside the hook does
    // not run it again.
    if (whileSleeping) std::exchange(whileSleeping, nullptr)();
  }

  // --- TCalibrationView ---
  void ShowControls() override {}
  void ShowRow(int) override {}
  void SelectRow(int) override {}
  void StartProgress() override {}
  void StopProgress(bool) override {}
  bool AskReadyToCalibrate(int c) override {
    asked.push_back(c);
    // Runs after the question is recorded but before it is answered, as window messages would
    // while the dialog is open.
    if (whileAsked) whileAsked();
    // With no scripted answers left the user counts as ready, so tests queue answers just for a
    // refusal.
    if (readyAnswers.empty()) return true;
    const bool ready = readyAnswers.front();
    readyAnswers.pop_front();
    return ready;
  }

  // All three are indexed by the channel counted from 0: the fixed error in dB, the gain added by
  // commands in dB, and the fraction of a fine adjustment that takes effect.
  std::vector<double> gainError, adjustment, share;
  std::deque<std::uint8_t> replies;
  std::vector<std::string> log;
  std::vector<int> asked;
  std::deque<bool> readyAnswers;
  std::function<void()> whileAsked;  // window messages run while the dialog is open
  std::function<void()> whileSleeping;  // once, during the next wait
  std::int64_t now = 1000000;
  // No channel is connected until the first select, and a gain command before that is answered
  // with code 3.
  int channel = -1;
  bool calibrationMode = false;
  bool measuring = false;
  bool linksOpen = true;
  bool waitOk = true;
  bool svan = false;
  // The mode the meter is asked for before calibration, which closing must bring back: 0 is
  // restored by the level mode command, 2 by analyser mode 2.
  int meterMode = 1;
  int range = 2;

 private:
  void ChangeGain(double delta) {
    // Without a connected channel or outside calibration mode the gain stays as it is and the
    // reply is 3.
    if (channel < 0 || !calibrationMode) return replies.push_back(3);
    double& gain = adjustment[static_cast<std::size_t>(channel)];
    // The change is rounded to whole steps: 0.275 dB is 13.75 steps, so 14 steps or 0.28 dB are
    // applied. A change below half a step does nothing.
    const double wanted = gain + std::round(delta / kGainStep) * kGainStep;
    gain = std::clamp(wanted, -kGainLimit, kGainLimit);
    // The reply judges the wanted gain, not the clamped one. From 2.9 dB a change of 0.6 dB wants
    // 3.5, so the gain stops at 3.0 and the reply is 1; 2 is the lower limit and 0 means done.
    replies.push_back(wanted > kGainLimit ? 1 : wanted < -kGainLimit ? 2 : 0);
  }

  TMplx& strip_;
};

class MplxCalibrationTest : public ::testing::Test {
 protected:
  MplxCalibrationTest() {
    strip.SetCount(8);
    // The lowest bit stands for channel 1, so the cleared fourth bit from the right is index 3.
    strip.SetUsedMask(0b11110111);  // channel 4 (1-based) not used
  }
  // A mode that is not one of the "all" constants is a single channel counted from 0: Open(2)
  // works on the channel shown as number 3.
  void Open(int mode) { calibration.ShowCalibration(mode, kNominal, kCorrection); }
  // The adjustments logged while the given channel was connected.
  std::vector<std::string> GainCommands() const {
    // Picks the gain commands out of the whole log in their order. An adjust entry ends with the
    // channel index, a step entry with the signed number of steps.
    std::vector<std::string> commands;
    for (const std::string& e : bench.log) {
      if (e.rfind("adjust", 0) == 0 || e.rfind("step", 0) == 0) commands.push_back(e);
    }
    return commands;
  }

  TScriptedConfirmation script;
  TMplx strip;
  // The strip is declared before the bench and both before the calibration, because each later
  // member is built on references to the earlier ones.
  TBench bench{strip};
  // The bench is passed twice, once as the instruments and once as the view, since it implements
  // both.
  TMplxCalibration calibration{strip, bench, bench};
};

TEST_F(MplxCalibrationTest, CalibrateAllBringsEveryUsedChannelToTheRequiredLevel) {
  bench.gainError = {1.2, -0.7, 2.5, 1.0, -1.9, 0.43, -2.8, 0.05};
  bench.share[6] = 0.5;  // a sluggish gain: needs the single steps too
  Open(kCalibrateAll);
  EXPECT_EQ(calibration.CurrentChannel(), 1);
  EXPECT_DOUBLE_EQ(calibration.Required(), 94.3);
  calibration.BtnCALClick();
  EXPECT_TRUE(calibration.Running());
  bench.RunToEnd(calibration);

  // Questions use channel numbers from 1, while select and adjust entries count from 0. Number 4
  // is missing because it is not used.
  EXPECT_EQ(bench.asked, (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
  for (int c = 0; c < 8; ++c) {
    if (c == 3) continue;
    EXPECT_LE(std::abs(bench.Gain(c)), 0.05) << "channel " << c + 1;
    EXPECT_FALSE(calibration.Row(c).deviationRed) << "channel " << c + 1;
    EXPECT_FALSE(calibration.Row(c).value.empty());
  }
  EXPECT_EQ(bench.adjustment[3], 0.0);
  EXPECT_EQ(bench.Count("select 3"), 0);
  // The error of this channel is negative, so the steps have to be positive.
  EXPECT_TRUE(bench.Logged("step 1"));  // the sluggish channel
  EXPECT_FALSE(bench.calibrationMode);
  EXPECT_FALSE(calibration.Running());
  EXPECT_EQ(calibration.ButtonCaption(), "Kalibruj");
}

TEST_F(MplxCalibrationTest, AfterFiveAdjustmentsSingleStepsFollowTheDeviation) {
  bench.gainError[2] = -2.8;
  bench.share[2] = 0.5;
  Open(2);
  EXPECT_EQ(calibration.StatusText(), " Tryb: Kalibracja kanału nr 3 ");
  calibration.BtnCALClick();
  bench.RunToEnd(calibration);
  const std::vector<std::string> commands = GainCommands();
  // More than five commands are required, otherwise the loop below would never reach a single step
  // and would prove nothing about them.
  ASSERT_GT(commands.size(), 5u);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i], i < 5 ? "adjust 2" : "step 1") << i;
  }
  EXPECT_LE(std::abs(bench.Gain(2)), 0.05);
  EXPECT_EQ(bench.asked, (std::vector<int>{3}));
}

TEST_F(MplxCalibrationTest, AGainBeyondTheRangeEndsTheChannelWithAnErrorAndGoesOn) {
  struct TCase {
    double error;
    // A reference is enough here, because the message constants live as long as the program.
    const std::string& message;
  };
  for (const TCase& c : {TCase{-4.5, kAtMaximum}, TCase{4.5, kAtMinimum}}) {
    // Each case gets its own strip, bench and calibration, so a gain driven to its limit does not
    // carry over.
    TMplx s;
    s.SetCount(3);
    s.SetUsedMask(0b111);
    TBench b(s);
    b.gainError = {0.8, c.error, -0.6};
    TMplxCalibration cal(s, b, b);
    cal.ShowCalibration(kCalibrateAll, kNominal, kCorrection);
    // The answer is queued first because the error message appears while the calibration runs.
    script.Then(ansYes);
    cal.BtnCALClick();
    b.RunToEnd(cal);
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Last().text, c.message);
    EXPECT_EQ(script.Last().caption, "Błąd kalibracji");
    EXPECT_TRUE(cal.Row(1).deviationRed);
    // An error of 4.5 dB less the full range of 3 dB leaves 1.5 dB, and the sign follows the
    // error.
    EXPECT_EQ(cal.Row(1).deviation, c.error > 0 ? "1,5dB" : "-1,5dB");
    // Six limit replies in a row: the last fine adjustment's and five steps'.
    EXPECT_EQ(b.Count(c.error > 0 ? "step -1" : "step 1"), 5);
    EXPECT_LE(std::abs(b.Gain(0)), 0.05);
    EXPECT_LE(std::abs(b.Gain(2)), 0.05);
    EXPECT_EQ(b.asked, (std::vector<int>{1, 2, 3}));
    // Without this the second case would find two recorded messages where exactly one is expected.
    script.Clear();
  }
}

TEST_F(MplxCalibrationTest, CheckModeOnlyReadsTwoSecondsAfterEachSwitch) {
  bench.gainError = {0.5, -0.02, 0, 0, 0, 0, 0, 1.0};
  // Bits 0, 1 and 7 are set, so the check covers channels 1, 2 and 8.
  strip.SetUsedMask(0b10000011);
  Open(kCheckAll);
  EXPECT_EQ(calibration.StatusText(), " Tryb: Sprawdzenie wszystkich kanałów ");
  EXPECT_EQ(calibration.ButtonCaption(), "Sprawdź");
  EXPECT_EQ(calibration.OnlyOneCaption(), "Sprawdź tylko ten kanał");
  calibration.BtnCALClick();
  for (int c : {0, 1, 7}) {
    // The accepted reading of the previous pass has already switched the channel, so the current
    // time is the moment of the switch.
    const std::int64_t switched = bench.now;
    // The limit is inclusive: 1999 ms after the switch is too early, 2000 ms is enough.
    bench.now = switched + 1999;
    calibration.AcceptCalibrationLevel(false, bench.Level());
    EXPECT_TRUE(calibration.Row(c).value.empty()) << c;
    bench.now = switched + 2000;
    calibration.AcceptCalibrationLevel(true, bench.Level());
    EXPECT_FALSE(calibration.Row(c).value.empty()) << c;
    EXPECT_TRUE(calibration.Row(c).overload);
  }
  EXPECT_FALSE(calibration.Running());
  EXPECT_EQ(calibration.Row(0).value, "94,8dB");
  EXPECT_EQ(calibration.Row(0).deviation, "0,5dB");
  EXPECT_TRUE(calibration.Row(0).deviationRed);
  EXPECT_FALSE(calibration.Row(1).deviationRed);
  EXPECT_EQ(bench.asked, (std::vector<int>{1, 2, 8}));
  calibration.Close();
  for (const std::string& e : bench.log) {
    // Checking must leave the multiplexer alone, so neither gain commands nor a change of
    // calibration mode may appear, not even on closing.
    EXPECT_TRUE(e.rfind("adjust", 0) != 0 && e.rfind("step", 0) != 0 && e.rfind("calmode", 0) != 0)
        << e;
  }
  EXPECT_EQ(bench.adjustment, std::vector<double>(TMplx::kMaxCount, 0.0));
}

TEST_F(MplxCalibrationTest, ReadingsTooSoonFromAnotherChannelOrWithoutValueAreIgnored) {
  Open(0);
  calibration.BtnCALClick();
  // While calibrating, a reading counts from 1000 ms on, so 999 ms is refused and the one extra
  // millisecond below makes time no longer the obstacle.
  bench.now += 999;
  calibration.AcceptCalibrationLevel(false, 94.36);
  EXPECT_TRUE(calibration.Row(0).value.empty());
  bench.now += 1;
  // Changes the strip alone; the bench still has channel 0 connected. The reading is refused for
  // the mismatch.
  strip.SetIndex(1);
  calibration.AcceptCalibrationLevel(false, 94.36);
  EXPECT_TRUE(calibration.Row(0).value.empty());
  strip.SetIndex(0);
  calibration.AcceptCalibrationLevel(false, kNoLevel);  // the meter's "no value"
  EXPECT_TRUE(calibration.Row(0).value.empty());
  EXPECT_TRUE(GainCommands().empty());
  // 94.36 is 0.06 off: adjusted; 94.33 is within 0.05: finished.
  calibration.AcceptCalibrationLevel(false, 94.36);
  EXPECT_EQ(GainCommands(), (std::vector<std::string>{"adjust 0"}));
  EXPECT_TRUE(calibration.Running());
  EXPECT_TRUE(calibration.Row(0).deviationRed);
  // Readings are fed in directly here, so the queued multiplexer reply is never delivered. A
  // second after the adjustment the next reading is accepted all the same.
  bench.now += 1000;
  calibration.AcceptCalibrationLevel(false, 94.33);
  EXPECT_FALSE(calibration.Running());
  EXPECT_EQ(calibration.Row(0).value, "94,3dB");
  EXPECT_EQ(calibration.Row(0).deviation, "0,0dB");
  EXPECT_FALSE(calibration.Row(0).deviationRed);
}

TEST_F(MplxCalibrationTest, ReadingsWhileTheUserPlacesTheCalibratorAreIgnored) {
  bench.gainError[1] = 1.0;
  Open(kCalibrateAll);
  calibration.SetStartChannel(2);
  calibration.SetOnlyOne(true);
  bench.whileAsked = [&] {
    // Five seconds rule out refusal for being too early, so the reading of 80.0 must be ignored
    // because the question is still open.
    bench.now += 5000;
    calibration.AcceptCalibrationLevel(false, 80.0);
  };
  calibration.BtnCALClick();
  EXPECT_TRUE(GainCommands().empty());
  EXPECT_TRUE(calibration.Row(1).value.empty());
  bench.whileAsked = nullptr;
  bench.RunToEnd(calibration);
  EXPECT_EQ(GainCommands().front(), "adjust 1");
  EXPECT_LE(std::abs(bench.Gain(1)), 0.05);
}

TEST_F(MplxCalibrationTest, OnlyThisChannelStopsAfterTheStartChannel) {
  Open(kCalibrateAll);
  calibration.SetStartChannel(3);
  calibration.SetOnlyOne(true);
  // With the single-channel option set, the status names the start channel although the dialog was
  // opened for all of them.
  EXPECT_EQ(calibration.StatusText(), " Tryb: Kalibracja kanału nr 3 ");
  calibration.BtnCALClick();
  bench.RunToEnd(calibration);
  EXPECT_EQ(bench.asked, (std::vector<int>{3}));
}

TEST_F(MplxCalibrationTest, TheMeterIsRestoredWhenTheDialogCloses) {
  bench.meterMode = 2;
  Open(kCalibrateAll);
  calibration.BtnCALClick();
  bench.Second(calibration);
  bench.log.clear();
  calibration.Close();
  // Calibration mode is left first, then the meter is stopped, and its former mode is set last.
  EXPECT_EQ(bench.log, (std::vector<std::string>{"calmode off", "stop", "analyser mode 2"}));
  EXPECT_FALSE(calibration.Running());
  EXPECT_FALSE(calibration.ResultsOnHold());

  // A SVAN gets its range and parameter back; a dialog that never started
  // leaves the meter's mode alone.
  bench.svan = true;
  bench.meterMode = 0;
  Open(kCheckAll);
  bench.log.clear();
  calibration.Close();
  // The bench reports range 2 and the command carries 3, one more. No stop and no mode command
  // appear, as nothing was started.
  EXPECT_EQ(bench.log, (std::vector<std::string>{"svan e 3", "svan range 3"}));
  calibration.BtnCALClick();
  bench.log.clear();
  calibration.Close();
  // Check mode never switched calibration mode on, so there is no "calmode off" here. The level
  // mode returns because the meter's mode was 0.
  EXPECT_EQ(bench.log,
            (std::vector<std::string>{"stop", "svan e 3", "svan range 3", "level mode"}));
}

TEST_F(MplxCalibrationTest, StartSetsTheMeterUpOnceAndStopsWhenSomethingFails) {
  Open(kCalibrateAll);
  calibration.BtnCALClick();
  // The order matters: the meter is set up and the channel selected before the wait, and the meter
  // is started last.
  EXPECT_EQ(bench.log, (std::vector<std::string>{"prepare", "level mode", "select 0", "wait",
                                                 "calmode on", "clear started", "start"}));
  calibration.BtnCALClick();  // "Zatrzymaj"
  EXPECT_FALSE(calibration.Running());
  EXPECT_FALSE(bench.calibrationMode);
  bench.log.clear();
  calibration.BtnCALClick();  // settings unchanged: no new set-up
  EXPECT_EQ(bench.log.front(), "select 0");
  EXPECT_FALSE(bench.Logged("wait"));
  calibration.BtnCALClick();

  struct TCase {
    const char* what;
    bool linksOpen, waitOk, ready;
  };
  for (const TCase& c :
       {TCase{"links closed", false, true, true}, TCase{"wait cancelled", true, false, true},
        TCase{"not ready", true, true, false}}) {
    bench.linksOpen = c.linksOpen;
    bench.waitOk = c.waitOk;
    bench.readyAnswers = {c.ready};
    bench.asked.clear();
    bench.log.clear();
    // A changed reference range forces the set-up to run again. With unchanged settings the wait
    // is skipped, and the cancelled wait would not be exercised.
    calibration.SetRangeRef(calibration.RangeRef() + 1);  // the meter is set up again
    calibration.BtnCALClick();
    EXPECT_FALSE(calibration.Running()) << c.what;
    EXPECT_FALSE(calibration.CalibrationRunning()) << c.what;
    EXPECT_FALSE(bench.Logged("start")) << c.what;
    EXPECT_EQ(bench.Count("calmode on"), 0) << c.what;
    // The user is asked once the links are open and the wait has succeeded, so the first two cases
    // never reach the question.
    EXPECT_EQ(bench.asked.size(), c.linksOpen && c.waitOk ? 1u : 0u) << c.what;
    bench.readyAnswers.clear();
  }
}

TEST_F(MplxCalibrationTest, StopDuringTheStartUpWaitStartsNothing) {
  Open(kCalibrateAll);
  // The second click arrives from inside the wait of the first one, so the start-up has to notice
  // the stop when the wait returns.
  bench.whileSleeping = [&] { calibration.BtnCALClick(); };  // "Zatrzymaj"
  calibration.BtnCALClick();
  EXPECT_FALSE(calibration.Running());
  EXPECT_FALSE(calibration.CalibrationRunning());
  EXPECT_FALSE(bench.Logged("start"));
  EXPECT_FALSE(bench.calibrationMode);
  // A few more seconds show that no start was merely postponed.
  for (int s = 0; s < 5; ++s) bench.Second(calibration);
  EXPECT_EQ(bench.Count("adjust 0"), 0);
}

TEST_F(MplxCalibrationTest, ASvanIsSetUpForTheReferenceRange) {
  bench.svan = true;
  Open(kCalibrateAll);
  EXPECT_TRUE(calibration.CalMeterOffEnabled());
  calibration.SetRangeRef(1);
  calibration.SetCalMeterOff(false);
  calibration.BtnCALClick();
  EXPECT_FALSE(calibration.CalMeterOffEnabled());
  // Reference range 1 is sent as 2. Unlike the other meter type, a SVAN is set up by its own range
  // and parameter commands, without "prepare".
  EXPECT_EQ(bench.log,
            (std::vector<std::string>{"svan range 2", "svan q on", "svan e 2", "level mode",
                                      "select 0", "wait", "calmode on", "clear started", "start"}));
}

TEST_F(MplxCalibrationTest, StartChannelMovesToUsedChannels) {
  strip.Channels(7)->SetEnabled(false);  // the table ends at channel 7
  Open(kCalibrateAll);
  EXPECT_EQ(calibration.Rows(), 7);
  struct TCase {
    int typed, expected;
  };
  // Channel 4 is not used; 8 lies beyond the table.
  for (const TCase c : {TCase{3, 3}, TCase{4, 5}, TCase{4, 3}, TCase{9, 7}, TCase{0, 1}}) {
    // Each case starts from the result of the one before. From 3, typing 4 moves up to 5; from 5,
    // typing 4 moves down to 3; 9 is cut to 7 and 0 is raised to 1.
    calibration.SetStartChannel(c.typed);
    EXPECT_EQ(calibration.CurrentChannel(), c.expected) << c.typed;
  }
  // Rows count from 0, so row 5 is channel 6.
  calibration.ClickRow(5);
  EXPECT_EQ(calibration.CurrentChannel(), 6);

  strip.SetUsedMask(0b0001);
  Open(kCalibrateAll);
  calibration.SetStartChannel(3);  // nothing used above: stays
  EXPECT_EQ(calibration.CurrentChannel(), 1);
}

TEST_F(MplxCalibrationTest, ASingleChannelModeFallsBackToAnAvailableChannel) {
  strip.Channels(5)->SetEnabled(false);
  struct TCase {
    int mode, channel;
  };
  // Beyond the strip: its last channel; a missing channel: the nearest used below.
  for (const TCase c : {TCase{2, 3}, TCase{3, 4}, TCase{30, 8}, TCase{5, 5}}) {
    // Mode 3 still opens channel 4, although the mask leaves it out; the fallback applies to the
    // disabled index 5, which gives channel 5.
    Open(c.mode);
    EXPECT_EQ(calibration.CurrentChannel(), c.channel) << c.mode;
    EXPECT_FALSE(calibration.ChannelChoiceVisible());
  }
  // With no used channel to fall back on, the first one is shown.
  strip.SetUsedMask(0);
  Open(5);
  EXPECT_EQ(calibration.CurrentChannel(), 1);
}

TEST_F(MplxCalibrationTest, CorrectionInput) {
  std::vector<double> stored;
  calibration.OnCorrectionChanged = [&](double v) { stored.push_back(v); };
  Open(kCalibrateAll);
  EXPECT_EQ(calibration.NominalText(), "94,0dB");
  EXPECT_EQ(calibration.CorrectionText(), "+0,30dB");
  EXPECT_EQ(calibration.RequiredText(), "94,3dB");
  struct TCase {
    const char* typed;
    const char* shown;
    const char* required;
  };
  // The cases build on each other: unusable input keeps the previous +0,35. Values are limited to
  // 3 dB either way and rounded to 0.05, so 0,33 becomes 0,35 and "1.2,3", read as 1.23, becomes
  // 1,25.
  const TCase cases[] = {
      {"5", "+3,00dB", "97,0dB"},     {"-4", "-3,00dB", "91,0dB"},
      {"0,33", "+0,35dB", "94,4dB"},  {"abc", "+0,35dB", "94,4dB"},
      {"", "+0,35dB", "94,4dB"},      {"+-1", "+0,35dB", "94,4dB"},
      {"1.2,3", "+1,25dB", "95,3dB"}, {"-0,25", "-0,25dB", "93,8dB"},
      {"-0,02", "0,00dB", "94,0dB"},  {"x1,5-dB", "+1,50dB", "95,5dB"},
      {",5", "+0,50dB", "94,5dB"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(calibration.CommitCorrection(c.typed), c.shown) << c.typed;
    EXPECT_EQ(calibration.RequiredText(), c.required) << c.typed;
  }
  // The callback receives the value after parsing, limiting and rounding.
  EXPECT_DOUBLE_EQ(stored.back(), 0.5);
  // A step starts from the typed text, not from the stored 0.5: 2.5 + 1.0 is 3.5, which is limited
  // to 3.
  EXPECT_EQ(calibration.StepCorrection("2,5", 1.0), "+3,00dB");
  EXPECT_EQ(calibration.StepCorrection("0", -0.05), "-0,05dB");
  EXPECT_EQ(calibration.StepCorrection("-2,95", -0.1), "-3,00dB");
}

}  // namespace
}  // namespace phonix
