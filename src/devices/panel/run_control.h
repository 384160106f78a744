#pragma once
// What the instrument logic reads of a measurement run or a multiplexer
// calibration, and what it asks of them. The sequencer and the calibration
// implement these; without one, no run (or calibration) is active.

namespace phonix {

class TRunControl {
 public:
  virtual ~TRunControl() = default;
  virtual bool MeasurementRunning() const = 0;
  // A reading is being stored or the run is being prepared.
  virtual bool ResultsOnHold() const = 0;
  // An element is being measured.
  virtual bool ElementMeasured() const = 0;
  // Multiplexer channel (0-based) of the current run position.
  virtual int RunChannel() const = 0;
  // The element (the one being measured, else the selected one) uses the
  // channel: its channel mask has it, or it restricts no channels.
  virtual bool ElementUsesChannel(int channel) const = 0;
  virtual bool ElementRestrictsChannels() const = 0;
  // The sequencer's Stop button.
  virtual void StopRun() = 0;
  // A link changed state: the start conditions are evaluated again.
  virtual void CheckStart() = 0;
};

class TCalibrationControl {
 public:
  virtual ~TCalibrationControl() = default;
  virtual bool CalibrationRunning() const = 0;
  // Channel being calibrated, 1-based.
  virtual int CalibrationChannel() const = 0;
  // Index of the dialog's reference range selector.
  virtual int ReferenceRange() const = 0;
  virtual void AcceptCalibrationLevel(bool overload, double level) = 0;
  virtual void AcceptMplxCalibrationReply(int code) = 0;
  // The dialog's "Kalibruj" button.
  virtual void PressCalibrate() = 0;
};

}  // namespace phonix
