/*
 * Carries out the calibration's requests on the device panel, holding nothing of its own but the
 * panel reference and the replaceable RunWait. Settings go straight to the multiplexer or meter,
 * while start and stop go through the panel's buttons. The panel must outlive this object, since
 * every call reaches through the reference.
 */
#include "measure/panel_calibration_instruments.h"

#include <algorithm>

#include "devices/panel/device_panel.h"
#include "devices/wait/device_wait.h"
#include "devices/wait/event_wait.h"

namespace phonix {

// The default builds a fresh TDeviceWait for each call and returns the result of its Exec.
TPanelCalibrationInstruments::TPanelCalibrationInstruments(TDevicePanel& panel)
    : RunWait([](TDevicePanel& p) { return TDeviceWait(p).Exec(); }), panel_(panel) {}

bool TPanelCalibrationInstruments::LinksOpen() {
  // Service mode counts as open links here, even with both links closed.
  return (panel_.Mplx().LinkOpen() && panel_.Meter().LinkOpen()) || panel_.ServiceMode();
}

bool TPanelCalibrationInstruments::MeterIsSvan() {
  // The kind of meter is told by a trait of its driver, not by its type.
  return panel_.Meter().Driver().QueuedTextSettings();
}

int TPanelCalibrationInstruments::MplxMaxResponseTime() {
  return static_cast<int>(panel_.Mplx().Link().MaxRespTime());
}

int TPanelCalibrationInstruments::MeterRequestedMode() {
  return panel_.Meter().State().requestedByUser;
}

int TPanelCalibrationInstruments::MeterRange() {
  // A negative index is reported as range 0, so callers never see -1.
  return std::max(panel_.Display().rangeIndex, 0);
}

void TPanelCalibrationInstruments::PrepareMeterToMeasure() {
  // Both flags are only set in the meter's state; no mode is chosen here.
  panel_.Meter().State().shouldMeasure = true;
  panel_.Meter().State().forcing = false;
}

void TPanelCalibrationInstruments::ClearStartedMark() {
  panel_.Meter().SetStartedMark(false);
}

void TPanelCalibrationInstruments::MplxSelectChannel(int channel) {
  panel_.Mplx().SelectChannel(channel);
}

void TPanelCalibrationInstruments::MplxSetCalibrationMode(bool on) {
  panel_.Mplx().SetCalibrationMode(on);
}

void TPanelCalibrationInstruments::MplxAdjustGain(float deltaDb) {
  panel_.Mplx().AdjustGain(deltaDb);
}

void TPanelCalibrationInstruments::MplxStepGain(int steps) {
  panel_.Mplx().StepGain(steps);
}

void TPanelCalibrationInstruments::MeterSetLevelMode() {
  panel_.Meter().SetLevelMode();
}

void TPanelCalibrationInstruments::MeterSetAnalyserMode(int bandType) {
  panel_.Meter().SetAnalyserMode(bandType);
}

void TPanelCalibrationInstruments::SvanSetRange(int range) {
  panel_.Meter().SvanSetRange(range);
}

void TPanelCalibrationInstruments::SvanSetParamQ(bool on) {
  panel_.Meter().SvanSetParamQ(on);
}

void TPanelCalibrationInstruments::SvanSetParamE(int e) {
  panel_.Meter().SvanSetParamE(e);
}

void TPanelCalibrationInstruments::PressMeterStart() {
  panel_.BtnSTART();
}

void TPanelCalibrationInstruments::PressMeterStop() {
  panel_.BtnSTOP();
}

bool TPanelCalibrationInstruments::PanelMeasuring() {
  return panel_.Running();
}

bool TPanelCalibrationInstruments::WaitForInstruments() {
  // RunWait must hold a callable, as calling an empty std::function throws std::bad_function_call.
  return RunWait(panel_);
}

std::int64_t TPanelCalibrationInstruments::TickCount() {
  return panel_.Now();
}

void TPanelCalibrationInstruments::Sleep(int ms, const std::function<bool()>& stop) {
  EventWait(ms, stop);
}

}  // namespace phonix
