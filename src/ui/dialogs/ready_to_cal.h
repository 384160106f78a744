#pragma once
// TFormReadyToCAL, "Potwierdź gotowość": the user puts the calibrator on the
// microphone of a channel and answers "OK", or "Anuluj" to stop.

#include <QDialog>

namespace phonix::ui {

class TFormReadyToCAL : public QDialog {
  Q_OBJECT

 public:
  // channel: 1-based; owner: the calibration dialog it is centred on.
  TFormReadyToCAL(QWidget* owner, int channel);
};

}  // namespace phonix::ui
