/*
 * Answers a measurement run's questions from the device panel's state and passes its commands on
 * to the multiplexer, the meter and the panel. ForceSettings and ReapplyMode share ApplyMode: the
 * first runs it inside a device wait, the second at once during a run. Both clear modeRefused_
 * beforehand, so ModeRefused() speaks of the latest attempt only.
 */
#include "measure/panel_run_instruments.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/tdata.h"
#include "devices/meter/meter_operations.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"

namespace phonix {

TMeterType TPanelRunInstruments::MeterType() const {
  return panel_.Meter().Type();
}
bool TPanelRunInstruments::MplxLinkOk() const {
  return panel_.Mplx().State().linkOK;
}
bool TPanelRunInstruments::MeterLinkOk() const {
  return panel_.Meter().State().linkOK;
}
bool TPanelRunInstruments::MplxPortChosen() const {
  return panel_.Display().mplxPortChosen;
}
bool TPanelRunInstruments::MeterPortChosen() const {
  return panel_.Display().meterPortChosen;
}
bool TPanelRunInstruments::LinksOpen() {
  // Unlike the calibration's check, service mode does not replace open links here.
  return panel_.Mplx().LinkOpen() && panel_.Meter().LinkOpen();
}
bool TPanelRunInstruments::ServiceMode() const {
  return panel_.ServiceMode();
}
bool TPanelRunInstruments::CalibrationRunning() const {
  return panel_.CalibrationRunning();
}
int TPanelRunInstruments::MeterMode() const {
  return panel_.Meter().State().mode;
}
int TPanelRunInstruments::LowestBand() const {
  return panel_.Meter().State().lowestBand;
}
int TPanelRunInstruments::HighestBand() const {
  return panel_.Meter().State().highestBand;
}
double TPanelRunInstruments::RangeTop() const {
  return panel_.Meter().State().rangeTop;
}

int TPanelRunInstruments::DynamicRange(int bandType) const {
  // The index is held within 0..2, so a band type of -1 reads entry 0 and 5 reads entry 2.
  return panel_.Meter().State().dynamicRange[static_cast<std::size_t>(std::clamp(bandType, 0, 2))];
}

void TPanelRunInstruments::MplxSelectChannel(int channel) {
  panel_.Mplx().SelectChannel(channel);
}

bool TPanelRunInstruments::ApplyMode(const TData& element) {
  // An element without bands is measured in level mode, whatever its BandType() says.
  const int bandType = element.BandCount() > 0 ? element.BandType() : mmLevel;
  // Checked before anything is changed, so a refusal leaves the meter's state and mode as they
  // were.
  if (!OffersBandType(panel_.Meter().State().options, bandType)) {
    modeRefused_ = true;
    return false;
  }
  const bool svan = panel_.Meter().Driver().QueuedTextSettings();
  // Meters with queued text settings skip these flags; ReapplyMode presses Start for them instead.
  if (!svan) {
    // The mode operation below starts forcing the settings again.
    panel_.Meter().State().shouldMeasure = true;
    panel_.Meter().State().forcing = false;
  }
  if (bandType != mmLevel) {
    // Octave is sent as 3 and the other analyser band type as 4, ahead of the mode itself.
    if (svan) panel_.Meter().SvanSetBandMode(bandType == btOctave ? 3 : 4);
    panel_.Meter().SetAnalyserMode(bandType);
  } else {
    if (svan) panel_.Meter().SvanSetParamE(3);
    panel_.Meter().SetLevelMode();
  }
  return true;
}

bool TPanelRunInstruments::ForceSettings(const TData& element) {
  modeRefused_ = false;
  // The wait lives only within this call, so the reference to element kept by its callback stays
  // valid.
  TDeviceWait wait(panel_, waitView_);
  // Before the meter has told its options a band type could fall back to
  // another mode, or to level mode.
  wait.ApplyModeWhenKnown([this, &element] { return ApplyMode(element); });
  return wait.Exec();
}

bool TPanelRunInstruments::ReapplyMode(const TData& element) {
  modeRefused_ = false;
  // The tests run left to right, so a closed link or unknown options return false without marking
  // the mode as refused.
  if (!panel_.Meter().LinkOpen() || !panel_.Meter().OptionsKnown() || !ApplyMode(element))
    return false;
  if (panel_.Meter().Driver().QueuedTextSettings()) StartMeter();
  return true;
}

void TPanelRunInstruments::StartMeter() {
  // The set-up check was just sent; the start must not queue it again.
  panel_.Meter().SetStartedMark(false);
  panel_.BtnSTART();
}

void TPanelRunInstruments::StopMeter() {
  panel_.BtnSTOP();
}

void TPanelRunInstruments::CancelWait() {
  // Without an open wait the pointer is null and there is nothing to cancel.
  if (TDeviceWait* wait = panel_.Wait()) wait->Stop();
}

void TPanelRunInstruments::EnableRunControls(bool enabled) {
  panel_.EnableRunControls(enabled);
  panel_.RefreshPanel();
}

void TPanelRunInstruments::ProcessEvents() {
  QCoreApplication::processEvents();
}

void TPanelRunInstruments::Sleep(int ms, const std::function<bool()>& stop) {
  EventWait(ms, stop);
}

}  // namespace phonix
