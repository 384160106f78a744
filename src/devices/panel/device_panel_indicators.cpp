// What the device panel shows: the mode indicators, level and spectrum
// displays, mode buttons, panel states, busy indication and reply counters.
#include <algorithm>

#include "devices/meter/band_words.h"
#include "devices/panel/channel_strip.h"
#include "devices/panel/device_panel.h"
#include "devices/panel/run_control.h"
#include "devices/panel/analyser_bars.h"

namespace phonix {

// ---- display ----

void TDevicePanel::Refresh() {
  // The view is called only when display_ differs from what it last received, so callers may
  // refresh after every small change. everShown_ lets the first display through even if it equals
  // a default shown_.
  if (view_ == nullptr || (everShown_ && shown_ == display_)) return;
  everShown_ = true;
  // The copy is taken before the view is called, so a Refresh from inside ShowPanel finds nothing
  // new and does not recurse.
  shown_ = display_;
  view_->ShowPanel(display_);
}

void TDevicePanel::ShowLevelMode(bool on) {
  // Switching the mode on needs an open link; switching it off works at any time.
  if (on && !meter_.LinkOpen()) return;
  display_.indicators.levelActive = on;
  // Level and analyser exclude each other: switching one on drops both flags of the other.
  // Switching one off leaves the other as it was.
  if (on) display_.indicators.analyserActive = display_.indicators.analyserConfigOK = false;
  Refresh();
}

void TDevicePanel::ShowLevelConfigOK(bool on) {
  display_.indicators.levelConfigOK = on;
  // A confirmed configuration also makes the mode active. Withdrawing it clears the OK flag alone,
  // and GeneralTick then applies a mode that is active but not configured again.
  if (on) {
    display_.indicators.levelActive = true;
    display_.indicators.analyserActive = display_.indicators.analyserConfigOK = false;
  }
  Refresh();
}

void TDevicePanel::ShowAnalyserMode(bool on) {
  if (on && !meter_.LinkOpen()) return;
  display_.indicators.analyserActive = on;
  if (on) display_.indicators.levelActive = display_.indicators.levelConfigOK = false;
  Refresh();
}

void TDevicePanel::ShowAnalyserConfigOK(bool on) {
  display_.indicators.analyserConfigOK = on;
  if (on) {
    display_.indicators.analyserActive = true;
    display_.indicators.levelActive = display_.indicators.levelConfigOK = false;
  }
  Refresh();
}

void TDevicePanel::ModeIndicatorsOff() {
  display_.indicators = {};
  Refresh();
}

bool TDevicePanel::ActiveModeConfigured() const {
  const TModeIndicators& i = display_.indicators;
  return (i.levelActive && i.levelConfigOK) || (i.analyserActive && i.analyserConfigOK);
}

void TDevicePanel::ShowLevel(bool overload, bool batteryLow, double level) {
  display_.levelText = LevelDisplayText(level);
  display_.overload = overload;
  display_.batteryLow = batteryLow;
  Refresh();
}

void TDevicePanel::ShowSpectrum(std::span<const uint8_t> words, std::size_t count, double total) {
  display_.spectrum = BandLevels(meter_.Type(), words, count);
  std::ranges::transform(display_.spectrum, display_.spectrum.begin(), DisplayedLevel);
  display_.spectrumTotal = DisplayedLevel(total);
  display_.spectrumTop = meter_.State().rangeTop;
  // The mode becomes an array index below, so it is held to 0..2 first; a mode of 3 would read
  // entry 2.
  const int mode = std::clamp(meter_.State().mode, 0, 2);
  display_.spectrumSpan = meter_.State().dynamicRange[static_cast<std::size_t>(mode)];
  display_.spectrumOctave = meter_.Driver().SpectrumInOctaves(meter_.State(), mode);
  display_.spectrumBars = SpectrumBarCount(display_.spectrumOctave, meter_.State().lowestBand,
                                           meter_.State().highestBand);
  Refresh();
}

void TDevicePanel::ClearSpectrum() {
  // Top, span and bar count stay as the last spectrum left them; ShowSpectrum sets them anew.
  display_.spectrum.clear();
  display_.spectrumTotal = 0;
  Refresh();
}

void TDevicePanel::RefreshModeButtons() {
  const bool identified = meter_.State().identified;
  const TAnalyserOptions& options = meter_.State().options;
  // Until the meter is identified its options are unknown, so the button stays usable; afterwards
  // at least one of the two band options is needed.
  display_.analyserSetEnabled = !identified || options.octave || options.thirdOctave;
  const bool fixed = meter_.Driver().FixedOptions().has_value();
  display_.octaveEnabled = fixed || !identified || options.octave;
  display_.thirdEnabled = fixed || !identified || options.thirdOctave;
  Refresh();
}

void TDevicePanel::RefreshPanel() {
  const bool sequencer = MeasurementRunning();
  const int used = strip_ ? strip_->UsedCount() : 0;
  const bool calibrate =
      used > 0 && !sequencer && mplx_.State().linkOK && mplx_.State().channelKnown;
  display_.calibrateEnabled = calibrate;
  display_.calibrationModeEnabled = calibrate;
  // With exactly one used channel there is nowhere to step, so the arrows work only to light it:
  // no run and no channel selected yet. With 3 used channels they stay enabled, even during a run.
  display_.arrowsEnabled = used != 1 || (!sequencer && strip_ && strip_->Index() < 0);
  const bool restricted = run_ && run_->ElementRestrictsChannels() && !display_.useAllChannels;
  display_.stripEnabled = !restricted && mplx_.State().calibrationMode == 0;
  if (strip_) strip_->SetEnabled(display_.stripEnabled);
  display_.queueButtonVisible = serviceMode_ && meter_.SvanQueue().JobCount() > 0;
  Refresh();
}

void TDevicePanel::ShowBusy() {
  display_.busy = true;
  // While busy the button appears in service mode whatever the job count; the next RefreshPanel
  // ties it to the count again.
  display_.queueButtonVisible = serviceMode_;
  Refresh();
}

void TDevicePanel::HideBusy() {
  display_.busy = false;
  display_.queueButtonVisible = false;
  Refresh();
}

void TDevicePanel::SetMeasuringIndicator(bool on) {
  display_.measuring = on;
  Refresh();
}

void TDevicePanel::CountReplyIn() {
  emit ReplyIn();
  ++display_.repliesIn;
  // One reply still being handled is normal: 5 in and 4 out is not behind, 6 in and 4 out is. The
  // view sees this change with the next Refresh.
  display_.repliesBehind = display_.repliesIn > display_.repliesOut + 1;
}

void TDevicePanel::CountReplyOut() {
  emit ReplyOut();
  ++display_.repliesOut;
  display_.repliesBehind = display_.repliesIn > display_.repliesOut + 1;
  Refresh();
}

}  // namespace phonix
