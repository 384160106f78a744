/*
 * Shows a running device wait and passes the user's wish to stop on to it. ShowWait remembers the
 * wait and returns at once, the status and progress calls then update the open window, and
 * HideWait ends it. Stopping does not close the window: it only calls the wait's Stop, and the
 * window stays until HideWait. wait_ is set just between ShowWait and HideWait, and the window
 * does not own it.
 */
#include "ui/dialogs/wait_device.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/dialogs/dialog_placement.h"

namespace phonix::ui {

TFormWaitDevice::TFormWaitDevice(QWidget* mainWindow)
    : QDialog(mainWindow), mainWindow_(mainWindow) {
  setObjectName("TFormWaitDevice");
  setWindowTitle("Phonix Station");
  // The window is opened with show(), not exec(), so the modality set here is what keeps input
  // from the program's other windows.
  setWindowModality(Qt::ApplicationModal);
  auto* title = new QLabel("Sprawdzanie konfiguracji sprzętu...");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  mplxStatus_ = new QLabel("?");
  mplxStatus_->setObjectName("LabelMplxStatus");
  meterStatus_ = new QLabel("?");
  meterStatus_->setObjectName("LabelMeterStatus");
  progress_ = new QProgressBar;
  progress_->setObjectName("ProgressWait");
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  stop_ =
      new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), "Zatrzymaj\nPOMIAR");
  stop_->setObjectName("BtnStop");
  stop_->setAccessibleName("Zatrzymaj POMIAR");
  stop_->setIconSize(QSize(32, 32));
  connect(stop_, &QPushButton::clicked, this, &TFormWaitDevice::Stop);

  auto* rows = new QGridLayout;
  rows->addWidget(title, 0, 0, 1, 2);
  rows->addWidget(new QLabel("Konfiguracja multipleksera: "), 1, 0);
  rows->addWidget(mplxStatus_, 1, 1);
  rows->addWidget(new QLabel("Konfiguracja miernika: "), 2, 0);
  rows->addWidget(meterStatus_, 2, 1);
  // Room is kept for a text wider than the first "?", so the fixed-size window does not change
  // width when a short status arrives.
  rows->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance("OKOK"));
  auto* top = new QHBoxLayout;
  top->addLayout(rows, 1);
  top->addSpacing(12);
  top->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(progress_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The same window serves one wait after another, so the bar goes back to 0; the status texts stay
// as they were until ShowWaitStatus is called.
void TFormWaitDevice::ShowWait(TDeviceWait& wait) {
  wait_ = &wait;
  progress_->setValue(0);
  adjustSize();
  // Over the calibration dialog when that is open, else over the main window.
  QWidget* modal = QApplication::activeModalWidget();
  // If this window is still open from an earlier call it may itself be the active modal one, and
  // it must not be placed over itself; the main window is used then.
  PlaceOnOwner(this, modal && modal != this ? modal : mainWindow_);
  show();
  stop_->setFocus();
}

// The pointer is cleared first, so a Stop that comes after this finds no wait and does nothing.
void TFormWaitDevice::HideWait() {
  wait_ = nullptr;
  hide();
}

void TFormWaitDevice::ShowWaitStatus(const QString& mplx, const QString& meter) {
  mplxStatus_->setText(mplx);
  meterStatus_->setText(meter);
}

void TFormWaitDevice::ShowWaitProgress(int percent) {
  progress_->setValue(percent);
}

// QDialog::reject is deliberately not called, as it would hide the window while the wait is still
// running.
void TFormWaitDevice::reject() {
  Stop();
}

void TFormWaitDevice::Stop() {
  if (wait_) wait_->Stop();
}

}  // namespace phonix::ui
