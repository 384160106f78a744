/*
 * Runs a calibration or check driven by incoming meter readings. Start sets up the instruments,
 * asks for confirmation and starts the meter; after that each accepted reading either ends the
 * channel or sends a gain command, whose effect the next accepted reading shows. Replies of the
 * multiplexer merely update the limit state, which is acted on at that next reading. Waits and
 * questions can let the user stop the run, so running_ is tested again after them. hold_ keeps
 * readings out during a step, and lastAction_ makes them wait until the level has settled.
 */
#include "measure/mplx_calibration.h"

#include <algorithm>
#include <cmath>

#include "core/confirmation.h"
#include "core/level_means.h"
#include "core/number_format.h"
#include "measure/calibration_instruments.h"
#include "measure/calibration_level.h"
#include "measure/calibration_view.h"
#include "measure/mplx.h"

namespace phonix {

namespace {

// Multiplexer replies to gain commands.
constexpr int kLimitMaximum = 1;
constexpr int kLimitMinimum = 2;
constexpr int kNoChannel = 3;
// The count must exceed this, so the sixth limit reply makes the gain stuck.
constexpr int kStuckAfter = 5;  // limit replies
// So many commands per channel carry the whole gain difference; later ones go by single steps.
constexpr int kFineAdjustments = 5;
constexpr int kSettleCheck = 2000;  // ms after a switch or a gain command
constexpr int kSettleCalibrate = 1000;
constexpr int kSwitchPause = 250;

}  // namespace

// Keeps references, so the strip, the instruments and the view must outlive this object.
TMplxCalibration::TMplxCalibration(const TMplx& strip, TCalibrationInstruments& instruments,
                                   TCalibrationView& view)
    : strip_(strip), instruments_(instruments), view_(view) {}

// Resets the dialog state and notes the meter's mode and range for Close. The table reaches up to
// the highest enabled channel, and has one row when none is enabled.
void TMplxCalibration::ShowCalibration(int mode, double nominal, double correction) {
  lastChannel_ = 0;
  for (int i = 0; i < strip_.Count(); ++i) {
    if (strip_.Channels(i)->Enabled()) lastChannel_ = i;
  }
  rows_.assign(static_cast<std::size_t>(lastChannel_ + 1), TCalibrationRow{});
  nominal_ = RoundNominal(nominal);
  correction_ = LimitCorrection(correction);
  meterModeAtOpening_ = instruments_.MeterRequestedMode();
  rangeAtOpening_ = instruments_.MeterRange();
  rangeRef_ = rangeAtOpening_;
  // Makes the first Start send the full meter setup.
  settingsChanged_ = true;
  restoreMeter_ = false;
  running_ = false;
  onlyOne_ = false;
  if (mode >= 0) {
    mode = std::min(mode, strip_.Count() - 1);
    // A disabled channel gives way to the nearest used one below it, or to channel 0. An enabled
    // channel is kept even if it is not used.
    if (!strip_.Channels(mode)->Enabled()) {
      while (mode > 0 && !Usable(mode)) --mode;
    }
    current_ = mode + 1;
  } else {
    if (mode != kCheckAll) mode = kCalibrateAll;
    current_ = 1;
    while (current_ <= lastChannel_ && !Usable(current_ - 1)) ++current_;
    // The search above also ends at the last channel without a hit; the start then falls back to
    // channel 1.
    if (!Usable(current_ - 1)) current_ = 1;
  }
  mode_ = mode;
  view_.SelectRow(current_ - 1);
  Controls();
}

void TMplxCalibration::Close() {
  if (!CheckMode()) instruments_.MplxSetCalibrationMode(false);
  running_ = false;
  Hold(false);
  if (instruments_.PanelMeasuring()) instruments_.PressMeterStop();
  if (instruments_.MeterIsSvan()) {
    instruments_.SvanSetParamE(3);
    // The kept range goes out raised by one, as in PrepareInstruments: 2 is sent as 3.
    instruments_.SvanSetRange(rangeAtOpening_ + 1);
  }
  // Set by Start, so closing a dialog in which nothing was started leaves the meter's mode alone.
  if (restoreMeter_) {
    restoreMeter_ = false;
    if (meterModeAtOpening_ != 0) {
      instruments_.MeterSetAnalyserMode(meterModeAtOpening_);
    } else {
      instruments_.MeterSetLevelMode();
    }
  }
}

void TMplxCalibration::AcceptCalibrationLevel(bool overload, double level) {
  // The hold also keeps out readings that arrive while this handler waits
  // for a confirmation or a pause with window messages running.
  // A second without a value says nothing about the channel's gain.
  if (!running_ || hold_ || IsNoLevel(level)) return;
  const int settle = CheckMode() ? kSettleCheck : kSettleCalibrate;
  if (instruments_.TickCount() - lastAction_ < settle) return;
  // With no channel lit the left side is 0, which does not match the 1-based current_.
  if (strip_.Index() + 1 != current_) return;
  Hold(true);
  const int row = current_ - 1;
  TCalibrationRow& cells = rows_[static_cast<std::size_t>(row)];
  cells.value = FormatDb(level, 1);
  cells.overload = overload;
  const double deviation = level - Required();
  // Compared in tenths of a dB: a deviation of 0.04 rounds to 0 and is accepted, 0.06 rounds to 1
  // and is not.
  const bool onValue = std::round(deviation * 10.0) == 0;
  // A limit matters only if the gain would have to go further beyond it. At the maximum with a
  // level 0.3 dB too high the gain can still go down, so the channel is not stuck and the count
  // starts afresh.
  if (stuck_ && (onValue || (limitCode_ == kLimitMaximum && deviation > 0) ||
                 (limitCode_ == kLimitMinimum && deviation < 0))) {
    stuck_ = false;
    limitCount_ = 0;
  }
  const bool finished = onValue || stuck_;
  cells.deviation = FormatDb(deviation, 1);
  cells.deviationRed = !finished || stuck_;
  view_.ShowRow(row);
  // A check takes one reading per channel, whatever its deviation.
  if (finished || CheckMode()) {
    FinishChannel();
  } else {
    Adjust(level);
  }
}

// A zero code neither adds to the count nor clears it, but it does replace limitCode_. Adjust
// clears the count before each fine command, so replies add up over the single steps that follow.
void TMplxCalibration::AcceptMplxCalibrationReply(int code) {
  if (code != 0) ++limitCount_;
  stuck_ = limitCount_ > kStuckAfter;
  limitCode_ = code;
}

void TMplxCalibration::BtnCALClick() {
  if (running_) {
    Stop();
  } else {
    Start();
  }
}

void TMplxCalibration::SetStartChannel(int channel) {
  const int last = lastChannel_ + 1;
  channel = std::clamp(channel, 1, last);
  if (!Usable(channel - 1)) {
    // An unused channel is skipped in the direction of the change: from 2, asking for an unused 3
    // tries 4 next. If that runs off the end, the current channel stays.
    const int step = channel > current_ ? 1 : -1;
    int next = channel;
    while (next >= 1 && next <= last && !Usable(next - 1)) next += step;
    channel = next >= 1 && next <= last ? next : current_;
  }
  current_ = channel;
  view_.SelectRow(current_ - 1);
  Controls();
}

void TMplxCalibration::SetOnlyOne(bool onlyOne) {
  onlyOne_ = onlyOne;
  Controls();
}

void TMplxCalibration::SetRangeRef(int index) {
  if (index == rangeRef_) return;
  rangeRef_ = index;
  settingsChanged_ = true;
}

void TMplxCalibration::SetCalMeterOff(bool off) {
  if (off == calMeterOff_) return;
  calMeterOff_ = off;
  settingsChanged_ = true;
}

std::string TMplxCalibration::CommitCorrection(const std::string& text) {
  if (const std::optional<double> value = ParseCorrection(text)) SetCorrection(*value);
  return CorrectionText();
}

std::string TMplxCalibration::StepCorrection(const std::string& text, double step) {
  // Unreadable text leaves the old correction as the base of the step. Readable text makes
  // OnCorrectionChanged fire twice, for the text and for the step.
  CommitCorrection(text);
  SetCorrection(correction_ + step);
  return CorrectionText();
}

void TMplxCalibration::SetCorrection(double correction) {
  correction_ = LimitCorrection(correction);
  if (OnCorrectionChanged) OnCorrectionChanged(correction_);
  Controls();
}

double TMplxCalibration::Required() const {
  return TRequiredLevel(nominal_, correction_).Value();
}

std::string TMplxCalibration::Caption(const std::string& mplxModel) const {
  return "Kalibracja multipleksera " + mplxModel;
}

std::string TMplxCalibration::NominalText() const {
  return FormatDb(nominal_, 1);
}

std::string TMplxCalibration::CorrectionText() const {
  return phonix::CorrectionText(correction_);
}

std::string TMplxCalibration::RequiredText() const {
  return TRequiredLevel(nominal_, correction_).Text();
}

std::string TMplxCalibration::StatusText() const {
  std::string mode;
  if (SingleChannel()) {
    mode = std::string(CheckMode() ? "Sprawdzenie" : "Kalibracja") + " kanału nr " +
           std::to_string(current_);
  } else {
    mode = CheckMode() ? "Sprawdzenie wszystkich kanałów" : "Kalibracja wszystkich kanałów";
  }
  return " Tryb: " + mode + " ";
}

std::string TMplxCalibration::ButtonCaption() const {
  if (running_) return "Zatrzymaj";
  return CheckMode() ? "Sprawdź" : "Kalibruj";
}

std::string TMplxCalibration::OnlyOneCaption() const {
  return CheckMode() ? "Sprawdź tylko ten kanał" : "Kalibruj tylko ten kanał";
}

bool TMplxCalibration::CalMeterOffEnabled() const {
  return instruments_.MeterIsSvan() && !running_;
}

bool TMplxCalibration::RowUsed(int row) const {
  return Usable(row);
}

void TMplxCalibration::Start() {
  // Set before the setup, because the waits below take a cleared running_ as a stop.
  running_ = true;
  Hold(true);  // until the meter is started on the confirmed channel
  restoreMeter_ = true;
  Controls();
  if (!PrepareInstruments() || !AskReady()) {
    // A stop during the wait or the question has already gone through Stop.
    if (running_) Stop();
    return;
  }
  if (!CheckMode()) {
    instruments_.MplxSetCalibrationMode(true);
    instruments_.Sleep(instruments_.MplxMaxResponseTime(), [this] { return Stopped(); });
  }
  if (!running_) return;
  ResetChannelCounts();
  instruments_.ClearStartedMark();
  instruments_.PressMeterStart();
  lastAction_ = instruments_.TickCount();
  view_.StartProgress();
  // Released last, when the counts and lastAction_ belong to this run.
  Hold(false);
}

void TMplxCalibration::Stop() {
  running_ = false;
  Hold(true);
  view_.StopProgress(true);
  if (!CheckMode()) instruments_.MplxSetCalibrationMode(false);
  Controls();
}

bool TMplxCalibration::PrepareInstruments() {
  if (!instruments_.LinksOpen()) return false;
  if (!settingsChanged_) {
    instruments_.MplxSelectChannel(current_ - 1);
    return true;
  }
  if (instruments_.MeterIsSvan()) {
    instruments_.SvanSetRange(rangeRef_ + 1);
    instruments_.SvanSetParamQ(!calMeterOff_);
    instruments_.SvanSetParamE(2);
  } else {
    instruments_.PrepareMeterToMeasure();
  }
  instruments_.MeterSetLevelMode();
  instruments_.MplxSelectChannel(current_ - 1);
  if (!instruments_.WaitForInstruments() || !running_) return false;
  // Cleared after the wait has succeeded, so an interrupted setup is sent again at the next start.
  settingsChanged_ = false;
  return true;
}

bool TMplxCalibration::AskReady() {
  // A second confirmation while one is open counts as a cancel.
  if (askingReady_) return false;
  askingReady_ = true;
  const bool ready = view_.AskReadyToCalibrate(current_);
  askingReady_ = false;
  // The run may have been stopped while the question was open, which outweighs a yes.
  return ready && running_;
}

void TMplxCalibration::ResetChannelCounts() {
  stuck_ = false;
  limitCount_ = 0;
  adjustCount_ = 0;
}

// Ends the run after the last used channel or in single-channel mode, otherwise moves on. Lifting
// the hold after a Stop lets no reading in, as running_ is then false.
void TMplxCalibration::FinishChannel() {
  if (stuck_) {
    ShowCalibrationError();
    view_.StopProgress(false);
  }
  if (current_ - 1 >= LastUsedChannel() || SingleChannel()) {
    Stop();
  } else {
    MoveToNextChannel();
  }
  // Restarts the settling time, so the new channel is not judged by a level from the switch-over.
  lastAction_ = instruments_.TickCount();
  Hold(false);
}

void TMplxCalibration::MoveToNextChannel() {
  if (!CheckMode()) instruments_.MplxSetCalibrationMode(false);
  instruments_.Sleep(kSwitchPause, [this] { return Stopped(); });
  if (!running_) return;
  // Also skips unused channels, so current_ can rise by more than one.
  SetStartChannel(current_ + 1);
  instruments_.MplxSelectChannel(current_ - 1);
  view_.StopProgress(false);
  if (!AskReady()) {
    if (running_) Stop();
    return;
  }
  // Otherwise a stuck gain of the previous channel would end this one at its first reading.
  ResetChannelCounts();
  if (!CheckMode()) instruments_.MplxSetCalibrationMode(true);
  view_.StartProgress();
}

void TMplxCalibration::Adjust(double level) {
  const double required = Required();
  if (adjustCount_ < kFineAdjustments) {
    limitCount_ = 0;
    // Required 94.0 with a reading of 93.2 asks for about 0.8 dB more gain.
    instruments_.MplxAdjustGain(static_cast<float>(required - level));
  } else {
    instruments_.MplxStepGain(level > required ? -1 : 1);
  }
  lastAction_ = instruments_.TickCount();
  Hold(false);
  ++adjustCount_;
}

void TMplxCalibration::ShowCalibrationError() const {
  std::string text;
  if (limitCode_ == kLimitMaximum || limitCode_ == kLimitMinimum) {
    const bool maximum = limitCode_ == kLimitMaximum;
    text = std::string("Osiągnięto ") + (maximum ? "maksimum " : "minimum ") +
           "zakresu regulacji.\r\n" + "Należy " + (maximum ? "zwiększyć " : "zmniejszyć ") +
           "poziom kalibracji\r\nużytego miernika poziomu dźwięku.";
  } else if (limitCode_ == kNoChannel) {
    text = "Nie wybrano kanału multipleksera do kalibracji.";
  } else {
    text = "Wystąpił nieznany błąd.";
  }
  ShowMessage(text, "Błąd kalibracji", styleExclamation);
}

int TMplxCalibration::LastUsedChannel() const {
  for (int i = strip_.Count() - 1; i >= 0; --i) {
    if (Usable(i)) return i;
  }
  // FinishChannel then sees any current channel as the last one and stops.
  return -1;
}

// Looks at Used alone, unlike the strip's own test, which also wants Enabled. Numbers outside the
// strip give false through the null from Channels.
bool TMplxCalibration::Usable(int channel) const {
  const TOneMplx* control = strip_.Channels(channel);
  return control && control->Used();
}

void TMplxCalibration::Controls() {
  view_.ShowControls();
}

}  // namespace phonix
