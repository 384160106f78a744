#pragma once
// The QLM-5 on its USB cable. The kernel's FTDI driver shows the meter as a
// serial device, so the bytes go through the serial link and its bus framing;
// what is USB here is the device list (FTDI devices whose product string is
// an expected name, keyed by USB location), the choice by index, the sharing
// of devices with the other instances and the timing of the USB link.
//
// The port list of the link is the device list: entry 0 is the no-device
// name, the others "location=description serial".

#include <optional>

#include "devices/links/clock_timer.h"
#include "devices/links/usb_devices.h"
#include "devices/links/vel_com_bus.h"

namespace phonix {

class TQlm5USBBUS : public TVelCOMBUS {
  Q_OBJECT

 public:
  TQlm5USBBUS(QObject* owner, int language);
  ~TQlm5USBBUS() override;

  // The chosen entry of DeviceList(); 0 = none. Choosing opens the device and
  // tells the other instances what was taken and released.
  int DeviceIndex() const { return PortIndex(); }
  void SetDeviceIndex(int index);
  // The entry at `location`, or none.
  void SelectLocation(quint32 location);
  quint32 ChosenLocation() const { return chosenLocation_; }
  int ChosenDeviceType() const { return chosenType_; }

  // Accepted descriptions separated by "|"; empty accepts all.
  QString DevNameExpected() const { return devNameExpected_; }
  void SetDevNameExpected(const QString& names);
  // Accept every FTDI device whatever its description.
  bool ServiceMode() const { return serviceMode_; }
  void SetServiceMode(bool on);
  // Enumerate again later while devices are held by others.
  bool RepeatIfPortOpen() const { return repeatIfPortOpen_; }
  void SetRepeatIfPortOpen(bool on) { repeatIfPortOpen_ = on; }
  // The fixed response deadline in ms; 0 derives it from the line.
  quint32 FrameTimeOut() const { return frameTimeOut_; }
  void SetFrameTimeOut(quint32 ms) { frameTimeOut_ = ms; }

  // The entries, entry 0 included.
  const QStringList& DeviceList() const { return PortList(); }
  // The descriptions of all entries (the no-device name first).
  QStringList GetDeviceNames() const;
  QString ChosenDeviceName() const;
  // Enumerates again; a forced refresh reports the list even when unchanged.
  void RefreshDeviceList(bool forced = false);
  // Delay of the retry scheduled, 0 when none is.
  int RetryDelay() const { return retryTimer_.isActive() ? retryTimer_.interval() : 0; }

 signals:
  void OnWriteDev(const phonix::TReceive& block);
  void OnDeviceChange();
  void OnDeviceListChange();

 protected:
  QStringList ScanPorts() override;
  QString DevicePath(const QString& port) const override;
  QString StatusText(int code) const override;
  qint64 ResponseDeadline(qsizetype requestBytes) const override;
  // Any frame of the QLM-5 answers, whatever its command.
  bool EndsWait(const TBytes& frame) const override;

 private:
  bool Filtering() const { return !serviceMode_ && !devNameExpected_.isEmpty(); }
  void Choose(int index, bool announce);
  void FollowChosen();
  void DeviceListChanged();
  void ScheduleRetry(const TUsbScan& scan, qint64 enumerationMs);
  void WatchTick();
  void ChangeAnnounced(const QString& text, const QString& sender);
  void RetryRefused();
  void Announce(const TUsbChange& change);

  const QString identity_;
  QString devNameExpected_;
  bool serviceMode_ = false;
  bool repeatIfPortOpen_ = true;
  quint32 frameTimeOut_ = 0;
  quint32 chosenLocation_ = 0;
  int chosenType_ = FT_DEVICE_UNKNOWN;
  QString chosenName_;

  std::vector<TUsbNode> nodes_;  // of the last enumeration
  QStringList entries_;          // the list as ScanPorts hands it over
  QStringList heldElsewhere_;    // entries other instances told us they took
  bool forced_ = false;
  QStringList ttyNames_;  // what the watch compares
  TClockTimer watchTimer_;
  TClockTimer retryTimer_;
  int retryCount_ = 0;
  // A device whose open was refused (udev gives a new node its group a moment
  // after it appears): chosen again while it stays listed and nothing else is.
  quint32 refusedLocation_ = 0;
  TClockTimer refusedTimer_;
  std::optional<TClockMs> firstRetryAt_;
};

}  // namespace phonix
