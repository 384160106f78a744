#pragma once
// The instruments of the multiplexer calibration as the device panel's logic
// drives them.

#include <functional>

#include "measure/calibration_instruments.h"

namespace phonix {

class TDevicePanel;

class TPanelCalibrationInstruments : public TCalibrationInstruments {
 public:
  explicit TPanelCalibrationInstruments(TDevicePanel& panel);

  // Shows the device wait window until both instruments are ready; true on
  // OK. By default the wait runs without a window; the program shows its own.
  std::function<bool(TDevicePanel& panel)> RunWait;

  bool LinksOpen() override;
  bool MeterIsSvan() override;
  int MplxMaxResponseTime() override;
  int MeterRequestedMode() override;
  int MeterRange() override;
  void PrepareMeterToMeasure() override;
  void ClearStartedMark() override;
  void MplxSelectChannel(int channel) override;
  void MplxSetCalibrationMode(bool on) override;
  void MplxAdjustGain(float deltaDb) override;
  void MplxStepGain(int steps) override;
  void MeterSetLevelMode() override;
  void MeterSetAnalyserMode(int bandType) override;
  void SvanSetRange(int range) override;
  void SvanSetParamQ(bool on) override;
  void SvanSetParamE(int e) override;
  void PressMeterStart() override;
  void PressMeterStop() override;
  bool PanelMeasuring() override;
  bool WaitForInstruments() override;
  std::int64_t TickCount() override;
  void Sleep(int ms, const std::function<bool()>& stop) override;

 private:
  TDevicePanel& panel_;
};

}  // namespace phonix
