#pragma once
// TFormWaitDevice: the device wait window. It shows whether the multiplexer
// and the meter have confirmed their settings, a running progress bar and
// the button that stops the wait (and whatever waited).

#include <QDialog>

#include "devices/wait/device_wait.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace phonix::ui {

class TFormWaitDevice : public QDialog, public TDeviceWaitView {
  Q_OBJECT

 public:
  // mainWindow: the window it is centred on unless a calibration dialog is open.
  explicit TFormWaitDevice(QWidget* mainWindow);

  void ShowWait(TDeviceWait& wait) override;
  void HideWait() override;
  void ShowWaitStatus(const QString& mplx, const QString& meter) override;
  void ShowWaitProgress(int percent) override;

 protected:
  void reject() override;  // Escape and the close box stop as the button does

 private:
  void Stop();

  QWidget* mainWindow_;
  TDeviceWait* wait_ = nullptr;
  QLabel* mplxStatus_;
  QLabel* meterStatus_;
  QProgressBar* progress_;
  QPushButton* stop_;
};

}  // namespace phonix::ui
