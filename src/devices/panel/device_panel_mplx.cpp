// The device panel's multiplexer controls and small tools: the arrows and
// the calibration mode, the calibration menu, the run controls, the SVAN job
// list and the calibrator level.
#include <algorithm>
#include <cmath>

#include "core/confirmation.h"
#include "devices/panel/channel_strip.h"
#include "devices/panel/device_panel.h"

namespace phonix {

// ---- multiplexer arrows and calibration mode ----

void TDevicePanel::StripChannelChosen(int channel) {
  // A negative index means that no channel is lit, so nothing is sent.
  if (channel >= 0) mplx_.SelectChannel(channel);
}

void TDevicePanel::ArrowDown(int direction) {
  // The click comes first and the times are taken after it, so time spent in the calibration
  // question does not count towards the first repeat.
  ArrowClick(direction);
  arrowHeld_ = direction < 0 ? -1 : 1;
  arrowPressedAt_ = Now();
  arrowRepeatedAt_ = arrowPressedAt_;
}

void TDevicePanel::ArrowUp() {
  arrowHeld_ = 0;
}

void TDevicePanel::ArrowClick(int direction, bool autoRepeat) {
  // Once a step has set userStepped, further plain clicks are ignored while it stays set; repeats
  // of a held arrow still pass.
  if (strip_ == nullptr || (mplx_.State().userStepped && !autoRepeat)) return;
  if (mplx_.State().calibrationMode == 0) {
    // Unsent requests are dropped so that the new channel does not wait behind them.
    mplx_.Link().ClearSendQueue();
    const int before = strip_->Index();
    if (direction < 0 ? strip_->SelectPrevious() : strip_->SelectNext()) {
      mplx_.State().userStepped = true;
      // A channel change is requested only if the step really moved the index.
      if (strip_->Index() != before) StripChannelChosen(strip_->Index());
    }
    return;
  }
  // The question comes once each time calibration mode is switched on, because
  // SetCalibrationModeChecked resets the confirmation.
  if (!calibrationConfirmed_ && askManualCalibration_) {
    const std::string text =
        "Wybrano tryb ręcznej kalibracji multipleksera KMX-20.\r\nZaleca się stosowanie trybu "
        "automatycznej "
        "kalibracji.\r\n\r\nCzy chcesz kontynuować?\r\nJeśli TAK, zapoznaj się dokładnie z "
        "procedurą\r\n"
        "kalibracji ręcznej opisanej w pliku pomocy.";
    if (AskWithCheckBox(text, "UWAGA", styleQuestion, TButtons::YesNo,
                        "Zawsze pokazuj to okno dla bieżącej aplikacji",
                        askManualCalibration_) != ansYes) {
      // Any answer but yes leaves calibration mode again, without touching the gain.
      SetCalibrationModeChecked(false);
      return;
    }
    calibrationConfirmed_ = true;
  }
  mplx_.StepGain(direction < 0 ? -1 : 1);
}

void TDevicePanel::ShowCalibrationMode(int on) {
  // The state is set before RefreshPanel, which disables the strip while calibration mode is on.
  mplx_.State().calibrationMode = on ? 1 : 0;
  display_.calibrationMode = on != 0;
  display_.leftHint =
      on ? QStringLiteral("Zmniejsz wzmocnienie kanału") : QStringLiteral("Poprzedni kanał");
  display_.rightHint =
      on ? QStringLiteral("Powiększ wzmocnienie kanału") : QStringLiteral("Następny kanał");
  display_.channelChangeText = on ? QStringLiteral("Kalibruj") : QStringLiteral("Zmień kanał");
  RefreshPanel();
}

void TDevicePanel::SetCalibrationModeChecked(bool on) {
  display_.calibrationMode = on;
  // If the multiplexer state already agrees, only the check box is redrawn and no command is sent.
  if ((mplx_.State().calibrationMode != 0) == on) {
    Refresh();
    return;
  }
  if (on) calibrationConfirmed_ = false;
  // The panel and the state switch first, then the multiplexer is told.
  ShowCalibrationMode(on);
  mplx_.SetCalibrationMode(on);
}

void TDevicePanel::SetUseAllChannels(bool on) {
  // RefreshPanel reads this flag to lift the limit that a measured element puts on the strip.
  display_.useAllChannels = on;
  RefreshPanel();
}

TCalibrationMenu TDevicePanel::CalibrationMenu() const {
  TCalibrationMenu menu;
  const int channel = strip_ ? strip_->Index() : -1;
  menu.channelItem = QStringLiteral("Kalibruj kanał");
  // Channels count from 0 inside and from 1 for the user: index 2 reads "nr 3".
  if (channel >= 0) menu.channelItem += QStringLiteral(" nr ") + QString::number(channel + 1);
  menu.channelItemVisible = channel >= 0;
  // calibrateEnabled dates from the last RefreshPanel; the meter link and the used channels are
  // checked at this moment.
  menu.itemsEnabled =
      display_.calibrateEnabled && meter_.State().linkOK && strip_ && strip_->UsedCount() > 0;
  return menu;
}

void TDevicePanel::CalibrationMenuItem(int which) {
  // OnOpenCalibration returns only when the modal dialog closes, so the flag stops a second one
  // from opening meanwhile.
  if (calibrationOpen_ || !OnOpenCalibration) return;
  // The choices -1 and -2 name no single channel and skip this check.
  if (which >= 0 && strip_ && !strip_->Present(which)) {
    ShowMessage("Kanał " + std::to_string(which + 1) + " multipleksera jest niedostępny.",
                "Phonix Station", styleExclamation);
    return;
  }
  calibrationOpen_ = true;
  OnOpenCalibration(which);
  calibrationOpen_ = false;
}

void TDevicePanel::EnableRunControls(bool enabled) {
  // This display flag is itself the lock: the handlers of ports, mode, band, range and line
  // settings test it before they act.
  display_.runControlsEnabled = enabled;
  Refresh();
}

void TDevicePanel::ShowQueue() {
  std::string text;
  for (int i = 0; i < meter_.SvanQueue().JobCount(); ++i) {
    const TAutoSetSVANItem item = *meter_.SvanQueue().GetItem(i);
    if (!text.empty()) text += "\r\n";
    text +=
        std::to_string(i + 1) + ".  " + item.request + "   " + item.expect + "   " + item.resend;
  }
  ShowMessage(text, "Phonix Station", styleInformation);
}

// ---- calibrator level ----

void TDevicePanel::EditCalibratorText(const QString& text) {
  QString cleaned = text;
  cleaned.replace(QLatin1Char('.'), QLatin1Char(','));
  QString kept;
  bool separator = false;
  for (const QChar c : cleaned) {
    if (c.isDigit()) {
      kept += c;
    } else if (c == QLatin1Char(',') && !separator) {
      separator = true;
      kept += QLatin1Char('.');
    }
  }
  bool ok = false;
  const double value = kept.toDouble(&ok);
  // Text without a usable number keeps the stored level.
  SetCalibratorLevel(!kept.isEmpty() && ok ? value : calibratorLevel_);
  Refresh();
}

void TDevicePanel::StepCalibrator(double step) {
  SetCalibratorLevel(calibratorLevel_ + step);
  Refresh();
}

void TDevicePanel::SetCalibratorLevel(double level) {
  // Rounding comes before the limits: 93.96 becomes 94.0, and 140 ends at 134.
  calibratorLevel_ = std::clamp(std::round(level * 10) / 10, kCalibratorMin, kCalibratorMax);
  display_.calibratorText = CalibratorText(calibratorLevel_);
}

}  // namespace phonix
