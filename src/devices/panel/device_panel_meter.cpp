// The device panel's meter controls: mode, band and range, the panel's own
// reading (start, stop, lamp) and the general timer.
#include <algorithm>

#include "devices/panel/device_panel.h"

namespace phonix {
namespace {

constexpr int kBlinkMs = 500;
constexpr int kArrowRepeatMs = 500;
constexpr int kQlm9SilenceMs = 1000;

}  // namespace

// ---- mode, band and range ----

void TDevicePanel::SetLevelModeClick() {
  if (!display_.runControlsEnabled) return;
  if (!meter_.LinkOpen()) return;
  if (meter_.State().measuring) {
    // The running reading ends first, since the meter is about to change its mode. Drivers with
    // queued text settings also get their link closed and opened again, with a pause in between.
    BtnSTOP(true);
    // Reopened only: the mode asked for follows at once.
    if (meter_.Driver().QueuedTextSettings()) ReopenMeterLink();
  }
  meter_.SetLevelMode();
}

void TDevicePanel::SetAnalyserModeClick() {
  if (!display_.runControlsEnabled) return;
  if (!meter_.LinkOpen()) return;
  if (meter_.State().measuring) {
    BtnSTOP(true);
    // Reopened only: the mode asked for follows at once.
    if (meter_.Driver().QueuedTextSettings()) ReopenMeterLink();
  }
  // Only a checked band of 2 picks third octaves; any other value picks octaves.
  meter_.SetAnalyserMode(display_.bandChecked == 2 ? mmThirdOctave : mmOctave);
}

void TDevicePanel::SelectBand(int bandType) {
  if (!display_.runControlsEnabled) return;
  display_.bandChecked = bandType == mmThirdOctave ? mmThirdOctave : mmOctave;
  // Jobs still waiting belong to earlier choices and must not follow the new band.
  meter_.SvanQueue().Clear();
  if (meter_.Driver().QueuedTextSettings()) {
    // Drivers with queued text settings take the band as a queued job, with no stop and no
    // reopening here. The others go through the whole analyser mode click, which does nothing
    // while the link is closed.
    meter_.SvanSetBandMode(display_.bandChecked == mmThirdOctave ? 4 : 3);
    meter_.SvanQueueBandMode();
  } else {
    SetAnalyserModeClick();
  }
  Refresh();
}

void TDevicePanel::FillRangeList(int mode) {
  // SelectRange needs this mode to turn a list index back into a range number.
  rangeListMode_ = mode;
  const TMeterDriver& driver = meter_.Driver();
  QStringList items;
  for (int r = driver.FirstRange(mode); r <= driver.LastRange(mode); ++r)
    items << QString::number(RangeTop(meter_.Type(), mode, r));
  // The selection is carried over by its text, not its position; a text missing from the new list
  // leaves the index at -1.
  const QString previous = display_.ranges.value(display_.rangeIndex);
  display_.ranges = items;
  display_.rangeIndex = static_cast<int>(items.indexOf(previous));
  Refresh();
}

void TDevicePanel::ShowRange(int index) {
  display_.rangeIndex = display_.ranges.isEmpty()
                            ? -1
                            : std::clamp(index, 0, static_cast<int>(display_.ranges.size()) - 1);
  // Remembering the text as already handled keeps SelectRange from sending a range the panel
  // merely displays.
  lastRangeText_ = display_.ranges.value(display_.rangeIndex);
  Refresh();
}

void TDevicePanel::SelectRange(int index) {
  if (!display_.runControlsEnabled) return;
  if (index < 0 || index >= display_.ranges.size()) return;
  const QString text = display_.ranges[index];
  display_.rangeIndex = index;
  // The list starts at the driver's first range: with a first range of 1, index 2 means range 3.
  const int range = index + meter_.Driver().FirstRange(rangeListMode_);
  // Text and number must both match before the choice is skipped, because equal texts can stand
  // for different ranges in different modes.
  if (text == lastRangeText_ && range == meter_.State().range) return;
  lastRangeText_ = text;
  if (meter_.Driver().QueuedTextSettings()) {
    meter_.SvanQueue().Clear();
    meter_.SvanSetRange(range);
    // SvanSetRange is called in any case, but a job is queued only if the state still holds
    // another range after it.
    if (range != meter_.State().range) {
      meter_.State().range = range;
      meter_.State().rangeTop = RangeTop(meter_.Type(), meter_.State().mode, range);
      meter_.SvanQueueRange();
    }
  } else {
    meter_.State().range = range;
    meter_.State().rangeTop = RangeTop(meter_.Type(), meter_.State().mode, range);
    meter_.WriteRange(range);
  }
  Refresh();
}

// ---- start and stop ----

void TDevicePanel::BtnSTART(bool byUser) {
  if (!meter_.LinkOpen()) return;
  // The panel state, tick count and timer are set up before the start request goes to the meter.
  RefreshStartStop(true, byUser);
  meter_.Start();
}

void TDevicePanel::BtnSTOP(bool byUser) {
  // This clears the measuring flag, so meter_.Stop() runs with the flag already false.
  RefreshStartStop(false, byUser);
  meter_.Stop();
}

void TDevicePanel::RefreshStartStop(bool running, bool /*byUser*/) {
  // Kept because running_ is cleared before the calibration check at the end needs it.
  const bool wasRunning = running_;
  const bool sequencer = MeasurementRunning();
  if (running) {
    display_.startEnabled = false;
    // During a sequencer run the panel's own Stop stays disabled, and the mode buttons are left as
    // they are.
    display_.stopEnabled = !sequencer;
    if (!sequencer) display_.modeButtonsEnabled = false;
    measTicks_ = 0;
    svanStartNext_ = true;
    running_ = true;
    lampOn_ = true;
    measTimer_.start();
  } else {
    measTimer_.stop();
    lampOn_ = false;
    display_.stopEnabled = false;
    if (!sequencer) {
      display_.startEnabled = !CalibrationRunning();
      display_.modeButtonsEnabled = true;
      RefreshModeButtons();
    }
    running_ = false;
    meter_.State().measuring = false;
    display_.measuring = false;
    // Only a reading that really ran passes its end on to the calibration, so stopping twice does
    // not press the button twice. running_ is already false here, which also covers a nested stop.
    if (wasRunning && CalibrationRunning()) PressCalibrate();
  }
  ShowLamp();
}

// Yellow when the maker's meter refused the last request, green while it measures.
void TDevicePanel::ShowLamp() {
  // The order decides: a refusal outranks measuring, and red means the reading runs but the meter
  // does not measure yet. Toggling lampOn_ makes the colour blink.
  display_.lamp = !lampOn_                   ? TLamp::Off
                  : meter_.State().refused   ? TLamp::Yellow
                  : meter_.State().measuring ? TLamp::Green
                                             : TLamp::Red;
  Refresh();
}

void TDevicePanel::MeasTick() {
  if (!running_) {
    measTimer_.stop();
    lampOn_ = false;
    ShowLamp();
    return;
  }
  // Work is done on every fifth tick: 4 * 100 = 400 leaves a remainder, 5 * 100 = 500 does not.
  if (++measTicks_ * kTimerMs % kBlinkMs != 0) return;
  if (meter_.Driver().QueuedTextSettings() && meter_.State().mode == mmOctave) {
    // The two requests alternate every 500 ms, so each goes out once a second. RefreshStartStop
    // makes the start request the first one.
    meter_.SvanSend(svanStartNext_ ? kSvanStartAnalyser : std::string_view("#3;"));
    svanStartNext_ = !svanStartNext_;
  }
  lampOn_ = !lampOn_;
  ShowLamp();
}

void TDevicePanel::GeneralTick() {
  if (arrowHeld_ != 0 && arrowHover_ && Now() - arrowRepeatedAt_ >= kArrowRepeatMs) {
    // The time is stored before the click, so a tick that arrives while the click is still being
    // handled does not step again.
    arrowRepeatedAt_ = Now();
    ArrowClick(arrowHeld_, true);
  }
  if (meter_.Driver().PolledAfterSilence() && meter_.Link()->PortOpen() &&
      Now() - meter_.State().lastReplyTick >= kQlm9SilenceMs) {
    meter_.Poll();
  }
  // From here on only the queued text settings are served, and not while a reply is being handled
  // or the mode is changing.
  if (!meter_.Driver().QueuedTextSettings() || meter_.SvanHandling() || meter_.ModeChanging())
    return;
  // A due request goes out first. Only with an empty queue and an open port is an active but
  // unconfirmed mode applied again, which repeats until it is confirmed; jobs that wait but are
  // not yet due hold that back.
  if (const auto request = meter_.SvanQueue().Pace(Now())) {
    meter_.SvanSend(*request);
  } else if (meter_.SvanQueue().JobCount() == 0 && meter_.SvanLink().PortOpen()) {
    const TModeIndicators& i = display_.indicators;
    if ((i.levelActive && !i.levelConfigOK) || (i.analyserActive && !i.analyserConfigOK))
      meter_.ApplyMode();
  }
}

}  // namespace phonix
