#pragma once
// The dialog of the multiplexer calibration (TFormModeCAL) as its logic sees it.

namespace phonix {

class TCalibrationView {
 public:
  virtual ~TCalibrationView() = default;
  // Captions, texts, enabled states or the start channel changed.
  virtual void ShowControls() = 0;
  // A row of the table changed.
  virtual void ShowRow(int row) = 0;
  virtual void SelectRow(int row) = 0;
  // The progress bar's timer; stopping with reset also puts the bar at its minimum.
  virtual void StartProgress() = 0;
  virtual void StopProgress(bool reset) = 0;
  // The confirmation TFormReadyToCAL ("Potwierdź gotowość") for a 1-based
  // channel; true on "OK", false on "Anuluj".
  virtual bool AskReadyToCalibrate(int channel) = 0;
};

}  // namespace phonix
