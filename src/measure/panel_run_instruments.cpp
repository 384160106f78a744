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
  return panel_.MeterType();
}
bool TPanelRunInstruments::MplxLinkOk() const {
  return panel_.Mplx().State().linkOK;
}
bool TPanelRunInstruments::MeterLinkOk() const {
  return panel_.MeterState().linkOK;
}
bool TPanelRunInstruments::MplxPortChosen() const {
  return panel_.Display().mplxPortChosen;
}
bool TPanelRunInstruments::MeterPortChosen() const {
  return panel_.Display().meterPortChosen;
}
bool TPanelRunInstruments::LinksOpen() {
  return panel_.Mplx().LinkOpen() && panel_.MeterLinkOpen();
}
bool TPanelRunInstruments::ServiceMode() const {
  return panel_.ServiceMode();
}
bool TPanelRunInstruments::CalibrationRunning() const {
  return panel_.CalibrationRunning();
}
int TPanelRunInstruments::MeterMode() const {
  return panel_.MeterState().mode;
}
int TPanelRunInstruments::LowestBand() const {
  return panel_.MeterState().lowestBand;
}
int TPanelRunInstruments::HighestBand() const {
  return panel_.MeterState().highestBand;
}
double TPanelRunInstruments::RangeTop() const {
  return panel_.MeterState().rangeTop;
}

int TPanelRunInstruments::DynamicRange(int bandType) const {
  return panel_.MeterState().dynamicRange[static_cast<std::size_t>(std::clamp(bandType, 0, 2))];
}

void TPanelRunInstruments::MplxSelectChannel(int channel) {
  panel_.Mplx().SelectChannel(channel);
}

bool TPanelRunInstruments::ApplyMode(const TData& element) {
  const int bandType = element.BandCount() > 0 ? element.BandType() : mmLevel;
  if (!OffersBandType(panel_.MeterState().options, bandType)) {
    modeRefused_ = true;
    return false;
  }
  const bool svan = panel_.Driver().QueuedTextSettings();
  if (!svan) {
    // The mode operation below starts forcing the settings again.
    panel_.MeterState().shouldMeasure = true;
    panel_.MeterState().forcing = false;
  }
  if (bandType != mmLevel) {
    if (svan) panel_.SvanSetBandMode(bandType == btOctave ? 3 : 4);
    panel_.MeterSetAnalyserMode(bandType);
  } else {
    if (svan) panel_.SvanSetParamE(3);
    panel_.MeterSetLevelMode();
  }
  return true;
}

bool TPanelRunInstruments::ForceSettings(const TData& element) {
  modeRefused_ = false;
  TDeviceWait wait(panel_, waitView_);
  // Before the meter has told its options a band type could fall back to
  // another mode, or to level mode.
  wait.ApplyModeWhenKnown([this, &element] { return ApplyMode(element); });
  return wait.Exec();
}

bool TPanelRunInstruments::ReapplyMode(const TData& element) {
  modeRefused_ = false;
  if (!panel_.MeterLinkOpen() || !panel_.MeterOptionsKnown() || !ApplyMode(element)) return false;
  if (panel_.Driver().QueuedTextSettings()) StartMeter();
  return true;
}

void TPanelRunInstruments::StartMeter() {
  // The set-up check was just sent; the start must not queue it again.
  panel_.SetStartedMark(false);
  panel_.BtnSTART();
}

void TPanelRunInstruments::StopMeter() {
  panel_.BtnSTOP();
}

void TPanelRunInstruments::CancelWait() {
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
