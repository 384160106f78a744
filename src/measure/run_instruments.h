#pragma once
// What an automatic measurement needs of the instruments and the device
// panel. The device panel's logic stands behind it in the program; tests use
// a fake multiplexer and meter.

#include <functional>

#include "devices/meter/meter_type.h"

namespace phonix {

class TData;

class TRunInstruments {
 public:
  virtual ~TRunInstruments() = default;

  // --- Start conditions ---------------------------------------------------------------
  virtual TMeterType MeterType() const = 0;
  // Link OK: the link's last status is 0, or service mode is on.
  virtual bool MplxLinkOk() const = 0;
  virtual bool MeterLinkOk() const = 0;
  // A port (or device) is chosen in the panel's selector.
  virtual bool MplxPortChosen() const = 0;
  virtual bool MeterPortChosen() const = 0;
  // The multiplexer link and the link of the current meter type are open.
  virtual bool LinksOpen() = 0;
  virtual bool ServiceMode() const = 0;
  // The main window's BtnRandom is pressed (service mode).
  virtual bool RandomPressed() const = 0;
  virtual bool CalibrationRunning() const = 0;

  // --- The meter as the readings need it ------------------------------------------------
  // Mode the meter reports: 0 level, 1 octave, 2 one-third octave, 3 other.
  virtual int MeterMode() const = 0;
  // The meter's first and last band (one-third-octave indexes, 0 = 1 kHz).
  virtual int LowestBand() const = 0;
  virtual int HighestBand() const = 0;
  // Top of the current range and the dynamic range of a band type, dB.
  virtual double RangeTop() const = 0;
  virtual int DynamicRange(int bandType) const = 0;

  // --- Operations -----------------------------------------------------------------------
  virtual void MplxSelectChannel(int channel) = 0;  // 0-based
  // Shows the wait window until both instruments are ready, the meter put
  // into the element's mode (level or analyser with its band type) once its
  // options are known; true when it ended with OK.
  virtual bool ForceSettings(const TData& element) = 0;
  // During a run: puts the meter back into the element's mode after a
  // reading of another kind; false when it cannot be.
  virtual bool ReapplyMode(const TData& element) = 0;
  // The last ForceSettings or ReapplyMode failed because the meter does not
  // offer the element's mode.
  virtual bool ModeRefused() const = 0;
  // Clears the meter's *started* mark and presses the panel's Start.
  virtual void StartMeter() = 0;
  // The panel's Stop.
  virtual void StopMeter() = 0;
  // Closes (cancels) an open wait window.
  virtual void CancelWait() = 0;
  // The panel's controls that must not change during a run.
  virtual void EnableRunControls(bool enabled) = 0;

  // --- Time -----------------------------------------------------------------------------
  // Lets pending window messages run.
  virtual void ProcessEvents() = 0;
  // Lets window messages run for ms, in 100 ms steps, ending early once stop() is true.
  virtual void Sleep(int ms, const std::function<bool()>& stop) = 0;
};

}  // namespace phonix
