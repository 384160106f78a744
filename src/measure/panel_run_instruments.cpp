#include "measure/panel_run_instruments.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/tdata.h"
#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"

namespace phonix {

TMeterType TPanelRunInstruments::MeterType() const {
  return panel_.MeterType();
}
bool TPanelRunInstruments::MplxLinkOk() const {
  return panel_.MplxState().linkOK;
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
  return panel_.MplxLinkOpen() && panel_.MeterLinkOpen();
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
  panel_.MplxSelectChannel(channel);
}

bool TPanelRunInstruments::ForceSettings(const TData& element) {
  const bool svan = panel_.MeterType() == mtSvan;
  if (!svan) {
    // The mode operation below starts forcing the settings again.
    panel_.MeterState().shouldMeasure = true;
    panel_.MeterState().forcing = false;
  }
  TDeviceWait wait(panel_, waitView_);
  if (element.BandCount() > 0) {
    if (svan) panel_.SvanSetBandMode(element.BandType() == btOctave ? 3 : 4);
    panel_.MeterSetAnalyserMode(element.BandType());
  } else {
    if (svan) panel_.SvanSetParamE(3);
    panel_.MeterSetLevelMode();
  }
  return wait.Exec();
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

void TPanelRunInstruments::EnableRunControls(bool) {
  panel_.RefreshPanel();
}

void TPanelRunInstruments::ProcessEvents() {
  QCoreApplication::processEvents();
}

void TPanelRunInstruments::Sleep(int ms, const std::function<bool()>& stop) {
  EventWait(ms, stop);
}

}  // namespace phonix
