/*
 * Reacts to a status change of the multiplexer link or the current meter link. The sender picks
 * the half that handles it; each half updates its status display, and on anything but a connected
 * status drops what was known about the instrument and clears its queue. Repeated bad statuses add
 * up in an error count kept with each instrument's state, and exceeding the limit stops the run. A
 * missing answer also leads to a new identification request.
 */
#include "devices/links/link_status_handler.h"

#include "devices/links/link_status.h"
#include "devices/panel/device_panel.h"
#include "devices/panel/run_control.h"
#include "devices/wait/device_wait.h"

namespace phonix {
namespace {

// The test is "greater than": the counts 1 and 2 let the run go on and the third bad status stops
// it.
constexpr int kErrorsToStop = 2;  // a run stops when the count goes above this

// Used only to mark the display. A disconnected link is not shown as an error, yet the handlers
// still treat it as a loss, because they compare with lsConnected.
bool IsError(int code) {
  return code != lsConnected && code != lsDisconnected;
}

// A port that left the system reports once and then is silent: counting its
// statuses would never reach the limit, and the run would wait for ever.
bool IsGone(int code) {
  return code == lsPortNotFound;
}

}  // namespace

void TLinkStatusHandler::Handle(const TStatus& status) {
  // Done before the sender is matched, so it also happens for a link that is not the current one.
  if (status.Code != lsConnected) TDevicePanel::ResetLinkFrames(status.Sender);
  if (status.Sender == &panel_.Mplx().Link()) {
    // The null test keeps a status without a sender from matching a meter type that has no link. A
    // status from a meter link that is not the current one goes no further.
    HandleMplx(status.Code, status.txt);
  } else if (status.Sender != nullptr && status.Sender == panel_.Meter().Link()) {
    HandleMeter(panel_.Meter().Link(), status.Code, status.txt);
  }
}

QString TLinkStatusHandler::StatusText(TComm32PX* link, const QString& text) const {
  // Only addresses are compared here, so a null link is harmless; it is tested before PortIndex is
  // called.
  const bool usb = link == &panel_.Meter().Qlm5UsbLink();
  if (link == nullptr || (usb && link->PortIndex() == 0))
    return QStringLiteral(" Nie wybrano urządzenia");
  if (link->PortIndex() == 0) return QStringLiteral(" Nie wybrano portu");
  // A USB device is named by the meter type rather than by its location.
  const QString name = usb ? QStringLiteral("QLM-5 .USB") : link->COMPort();
  return QStringLiteral(" ") + name + QStringLiteral(": ") + text;
}

void TLinkStatusHandler::HandleMplx(int code, const QString& text) {
  TMultiplexerState& mplx = panel_.Mplx().State();
  TVelCOMBUS& link = panel_.Mplx().Link();
  // Service mode counts the link as good even without an instrument.
  mplx.linkOK = code == lsConnected || panel_.ServiceMode();
  TPanelDisplay& display = panel_.EditDisplay();
  display.mplxStatus = StatusText(&link, text);
  display.mplxStatusError = link.PortIndex() != 0 && IsError(code);
  if (code != lsConnected) {
    panel_.ShowCalibrationMode(0);
    if (code == lsNoResponse) link.ClearSendQueue();
  }
  if (panel_.Run()) panel_.Run()->CheckStart();
  if (code == lsConnected) {
    if (panel_.RunOrCalibration()) mplx.errorCount = 0;
  } else {
    mplx.infoReceived = false;
    mplx.channelKnown = false;
    panel_.EnableMplxInfo(false);
    panel_.Mplx().Queue().Clear();
    // While a wait is in progress it is told of the loss and the status is not counted as an
    // error.
    if (panel_.Wait()) {
      panel_.Wait()->MplxReady(false);
    } else if (panel_.RunOrCalibration()) {
      // A port that is gone jumps straight to 3, above the limit of 2, so the run stops on this
      // one status.
      mplx.errorCount = IsGone(code) ? kErrorsToStop + 1 : mplx.errorCount + 1;
      if (mplx.errorCount > kErrorsToStop) {
        mplx.errorCount = 0;
        if (panel_.MeasurementRunning()) {
          panel_.StopRun();
        } else if (panel_.Running()) {
          panel_.BtnSTOP();
        }
      }
    }
    if (code == lsNoResponse && link.PortIndex() != 0) {
      // The link discards a new request while another is still queued, so the queue is emptied
      // before the identification is requested.
      link.ClearSendQueue();
      panel_.Mplx().RequestInfo();
    }
  }
  panel_.RefreshPanel();
}

void TLinkStatusHandler::HandleMeter(TComm32PX* link, int code, const QString& text) {
  TMeterState& meter = panel_.Meter().State();
  meter.linkOK = code == lsConnected || panel_.ServiceMode();
  TPanelDisplay& display = panel_.EditDisplay();
  display.meterStatus = StatusText(link, text);
  display.meterStatusError = link != nullptr && link->PortIndex() != 0 && IsError(code);
  if (panel_.Run()) panel_.Run()->CheckStart();
  if (code == lsConnected) {
    if (panel_.MeasurementRunning() || panel_.CalibrationRunning()) panel_.Meter().ErrorCount() = 0;
  } else {
    meter.identified = false;
    meter.configured = false;
    meter.filterRead = false;
    meter.measuring = false;
    meter.startUnconfirmed = false;
    meter.startUnsent = false;
    panel_.Meter().SvanQueue().Clear();
    panel_.EnableMeterInfo(false);
    panel_.RefreshModeButtons();
    panel_.SetMeasuringIndicator(false);
    if (panel_.Wait()) panel_.Wait()->MeterReady(false);
    // Unlike the multiplexer half, a wait in progress does not keep the error from being counted.
    if (panel_.MeasurementRunning()) {
      // A maker's meter that was disconnected will not come back by itself.
      const bool lost = IsGone(code) || (code == lsDisconnected &&
                                         !panel_.Meter().Driver().ReturnsAfterDisconnect());
      // A reference, so the new count and the reset below are stored with the meter.
      int& errors = panel_.Meter().ErrorCount();
      errors = lost ? kErrorsToStop + 1 : errors + 1;
      if (errors > kErrorsToStop) {
        errors = 0;
        panel_.StopRun();
      }
    } else if (panel_.Running()) {
      panel_.BtnSTOP();
    }
    if (code == lsNoResponse && link != nullptr) {
      link->ClearSendQueue();
      panel_.HideBusy();
      panel_.RefreshStartStop(panel_.Running());
      panel_.Meter().RequestInfo();
    }
  }
  panel_.RefreshPanel();
}

}  // namespace phonix
