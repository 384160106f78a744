#pragma once
// What the multiplexer calibration drives: the instrument operations, the
// device panel and the clock. The device panel's logic stands behind it in
// the program (TPanelCalibrationInstruments); tests use a fake multiplexer
// and meter.

#include <cstdint>
#include <functional>

namespace phonix {

class TCalibrationInstruments {
 public:
  virtual ~TCalibrationInstruments() = default;

  // --- State of the links and the meter ----------------------------------------------
  // The multiplexer link and the meter link are open, or service mode is on.
  virtual bool LinksOpen() = 0;
  virtual bool MeterIsSvan() = 0;
  // Longest wait of the multiplexer link for an answer, ms.
  virtual int MplxMaxResponseTime() = 0;
  // The mode the user asked of the meter: 0 level, 1 octave, 2 one-third octave.
  virtual int MeterRequestedMode() = 0;
  // Index in the device panel's range list.
  virtual int MeterRange() = 0;
  // The maker's meters: meter should measure := true, forcing settings := false.
  virtual void PrepareMeterToMeasure() = 0;
  // Clears the *started* mark, so the meter start sends no set-up check again.
  virtual void ClearStartedMark() = 0;

  // --- Instrument operations ------------------------------------------------------------
  virtual void MplxSelectChannel(int channel) = 0;  // 0-based
  virtual void MplxSetCalibrationMode(bool on) = 0;
  virtual void MplxAdjustGain(float deltaDb) = 0;
  virtual void MplxStepGain(int steps) = 0;
  virtual void MeterSetLevelMode() = 0;
  virtual void MeterSetAnalyserMode(int bandType) = 0;
  virtual void SvanSetRange(int range) = 0;  // 1-based
  virtual void SvanSetParamQ(bool on) = 0;
  virtual void SvanSetParamE(int e) = 0;

  // --- Device panel ------------------------------------------------------------------------
  virtual void PressMeterStart() = 0;  // its BtnSTART
  virtual void PressMeterStop() = 0;   // its BtnSTOP
  virtual bool PanelMeasuring() = 0;
  // Closes a wait window still open and shows a new one modally; true when it
  // ended with OK (both instruments ready).
  virtual bool WaitForInstruments() = 0;

  // --- Time
  // ----------------------------------------------------------------------------------------
  virtual std::int64_t TickCount() = 0;  // ms
  // Lets window messages run for ms, in 100 ms steps, ending early once stop() is true.
  virtual void Sleep(int ms, const std::function<bool()>& stop) = 0;
};

}  // namespace phonix
