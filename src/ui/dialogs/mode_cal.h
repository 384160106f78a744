#pragma once
// TFormModeCAL, "Kalibracja multipleksera": the calibrator's level and
// correction, the meter's reference range, the table SGCAL of each channel's
// reading and deviation, the start channel and the "Kalibruj" button. The
// logic is TMplxCalibration's; the dialog shows it and hands the controls'
// actions in. It opens just below the multiplexer strip.

#include <QDialog>
#include <QTimer>

#include "measure/calibration_view.h"
#include "measure/mplx_calibration.h"
#include "measure/panel_calibration_instruments.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace phonix {
class TDevicePanel;
class TDeviceWaitView;
}  // namespace phonix

namespace phonix::ui {

class TFormModeCAL : public QDialog, public TCalibrationView {
  Q_OBJECT

 public:
  // stripWidget: the strip the dialog opens below; waitView: the device
  // wait window; correction: the program setting CalibrateCorrection, kept
  // up to date by the dialog.
  TFormModeCAL(TDevicePanel& panel, const TMplx& strip, QWidget* stripWidget,
               TDeviceWaitView* waitView, double& correction);
  ~TFormModeCAL() override;

  // Shows the dialog modally for a channel (0-based), kCalibrateAll or
  // kCheckAll; the instruments are restored when it closes.
  void Execute(int mode);
  TMplxCalibration& Calibration() { return calibration_; }

  // --- TCalibrationView ---
  void ShowControls() override;
  void ShowRow(int row) override;
  void SelectRow(int row) override;
  void StartProgress() override;
  void StopProgress(bool reset) override;
  bool AskReadyToCalibrate(int channel) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;  // "Zamknij", Escape and the close box

 private:
  QWidget* BuildSettings();
  QWidget* BuildChannelChoice();
  void FillTable();
  void Place();

  TDevicePanel& panel_;
  QWidget* stripWidget_;
  double& correction_;
  TPanelCalibrationInstruments instruments_;
  TMplxCalibration calibration_;
  QTimer progressTimer_;

  QLabel* nominal_;
  QLineEdit* EditCorr;
  QLabel* required_;
  QComboBox* CBRangeRef;
  QCheckBox* ChBCalMeterOFF;
  QList<QWidget*> correctionSteps_;
  QLabel* status_;
  QProgressBar* progress_;
  QTableWidget* SGCAL;
  QWidget* channelChoice_;
  QSpinBox* IntEditChannel;
  QCheckBox* ChBOnlyOne;
  QPushButton* BtnCAL;
  QPushButton* BtnClose;
};

}  // namespace phonix::ui
