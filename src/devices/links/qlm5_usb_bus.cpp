/*
 * Keeps three things in step: the list of FTDI devices, the chosen one, and what other links say
 * they hold. The watch timer, the retry timer, announcements and changed settings all end in
 * RefreshDeviceList, which has ScanPorts enumerate and filter; a changed list comes back through
 * DeviceListChanged. Choices run through Choose, which opens the device and announces the
 * exchange. Devices are remembered by USB location, because an index can mean another device after
 * the next enumeration.
 */
#include "devices/links/qlm5_usb_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

#include "devices/links/link_status.h"
#include "devices/links/port_announcement.h"

namespace phonix {
namespace {

constexpr int kWatchMs = 1000;
constexpr int kRefusedRetryMs = 1000;

// What tells a device arrival or removal: the names of the tty class.
QStringList TtyNames() {
  return QDir(SysfsRoot() + QStringLiteral("/class/tty"))
      .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

// The identity joins the process id and this object's address, so two links of one process differ
// as well. ChangeAnnounced needs that to drop a link's own messages, which the announcer also
// delivers to the sender.
TQlm5USBBUS::TQlm5USBBUS(QObject* owner, int language)
    : TVelCOMBUS(owner, language, 2),
      identity_(QStringLiteral("%1/%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(reinterpret_cast<quintptr>(this))) {
  SetBroadCastPortOFF(false);
  // The FTDI driver needs no time after opening, and its writes are taken
  // whole or not at all.
  SetSettleMs(0);
  SetKeepUnwritten(true);
  SetBaudRate(br115200);
  connect(this, &TComm32PX::OnTxdEmpty, this, &TQlm5USBBUS::OnWriteDev);
  // Before anyone else hears of a new list, the choice has followed it.
  connect(this, &TComm32PX::OnPortListChange, this, &TQlm5USBBUS::DeviceListChanged);
  if (TPortAnnouncer* announcer = TPortAnnouncer::Instance())
    connect(announcer, &TPortAnnouncer::PortFree, this, &TQlm5USBBUS::ChangeAnnounced);
  // Single shot, because each enumeration decides anew in ScheduleRetry whether another retry is
  // due and after what delay.
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &TClockTimer::timeout, this, [this] { RefreshDeviceList(false); });
  refusedTimer_.setSingleShot(true);
  refusedTimer_.setInterval(kRefusedRetryMs);
  connect(&refusedTimer_, &TClockTimer::timeout, this, &TQlm5USBBUS::RetryRefused);
  // Taken before the first enumeration, so a device that arrives in between still makes a
  // difference at the next tick.
  ttyNames_ = TtyNames();
  watchTimer_.setInterval(kWatchMs);
  connect(&watchTimer_, &TClockTimer::timeout, this, &TQlm5USBBUS::WatchTick);
  watchTimer_.start();
  RefreshDeviceList(false);
}

TQlm5USBBUS::~TQlm5USBBUS() {
  watchTimer_.stop();
  retryTimer_.stop();
  refusedTimer_.stop();
  // The release is told before the port closes, so others list it again.
  if (chosenLocation_ != 0)
    Announce({devNameExpected_, chosenLocation_, chosenType_, chosenName_, 0, 0,
              NoPortName(Language())});
}

void TQlm5USBBUS::SetDevNameExpected(const QString& names) {
  if (names == devNameExpected_) return;
  devNameExpected_ = names;
  RefreshDeviceList(true);
}

void TQlm5USBBUS::SetServiceMode(bool on) {
  if (on == serviceMode_) return;
  serviceMode_ = on;
  RefreshDeviceList(true);
}

// ---- the device list ----

QStringList TQlm5USBBUS::ScanPorts() {
  const TClockMs enumeration = CurrentClock().NowMs();
  nodes_ = ReadUsbNodes(SysfsRoot());
  // The marks from announcements go into a copy; nodes_ keeps what was read, for DevicePath and
  // the type lookup in Choose.
  std::vector<TUsbNode> nodes = nodes_;
  for (TUsbNode& node : nodes) {
    const QString location = QString::number(node.location);
    if (node.location == chosenLocation_ || !heldElsewhere_.contains(location)) continue;
    // An instance killed or interrupted never tells its release: a device
    // whose lock no live process holds is free again.
    if (SerialLockHolder(node.device) != 0) {
      // A holder in this very process counts here, though ReadUsbNodes ignores it. That is how a
      // device taken by another link of the same process becomes busy.
      node.opened = true;
    } else {
      heldElsewhere_.removeAll(location);
    }
  }
  const TUsbScan scan = FilterUsbNodes(nodes, devNameExpected_, Filtering(), chosenLocation_);
  ScheduleRetry(scan, CurrentClock().NowMs() - enumeration);
  // UsbDeviceEntries puts the no-device entry first; mid(1) drops it, so devices alone are handed
  // over.
  return UsbDeviceEntries(scan.accepted, Language()).mid(1);
}

// forced_ keeps the report to one signal. If the list changed, DeviceListChanged has cleared the
// flag and emitted already; if the flag is still set afterwards, the list was unchanged and the
// signal is emitted here.
void TQlm5USBBUS::RefreshDeviceList(bool forced) {
  forced_ = forced;
  RefreshPortList();
  if (std::exchange(forced_, false)) emit OnDeviceListChange();
}

void TQlm5USBBUS::DeviceListChanged() {
  forced_ = false;
  FollowChosen();
  emit OnDeviceListChange();
}

void TQlm5USBBUS::FollowChosen() {
  if (chosenLocation_ == 0) return;
  const int index = UsbIndexOfLocation(PortList(), chosenLocation_);
  // The chosen device has left the list. The choice falls back to none without an announcement or
  // OnDeviceChange; OnDeviceListChange follows from the caller.
  if (index <= 0) Choose(0, false);
}

void TQlm5USBBUS::ScheduleRetry(const TUsbScan& scan, qint64 enumerationMs) {
  // With nothing busy the series ends, and the next busy device starts again with the quick
  // retries.
  if (scan.busy == 0) {
    retryCount_ = 0;
    firstRetryAt_.reset();
    return;
  }
  // Also while every busy device is one that another instance told us it
  // took: only a retry notices a holder that died without telling.
  if (!repeatIfPortOpen_ || retryTimer_.isActive()) return;
  // Reached just when a timer is started, so extra enumerations during a running wait neither
  // count as retries nor postpone it.
  ++retryCount_;
  if (!firstRetryAt_) firstRetryAt_ = CurrentClock().NowMs();
  // With no device accepted the proposed delay is ignored and the enumeration time decides: 800 ms
  // of reading gives a retry after 1600 ms.
  const int proposed = scan.accepted.empty() ? 0 : scan.proposedDelay;
  retryTimer_.start(
      UsbRetryDelay(retryCount_, proposed, enumerationMs, CurrentClock().NowMs() - *firstRetryAt_));
}

void TQlm5USBBUS::WatchTick() {
  QStringList names = TtyNames();
  if (names == ttyNames_) return;
  ttyNames_ = std::move(names);
  RefreshDeviceList(false);
}

QStringList TQlm5USBBUS::GetDeviceNames() const {
  QStringList names{NoPortName(Language())};
  for (qsizetype i = 1; i < PortList().size(); ++i) names.append(UsbEntryName(PortList()[i]));
  return names;
}

QString TQlm5USBBUS::ChosenDeviceName() const {
  return chosenLocation_ != 0 ? chosenName_ : NoPortName(Language());
}

// ---- the choice ----

void TQlm5USBBUS::SetDeviceIndex(int index) {
  Choose(index, true);
}

// An unknown location, or an empty list (-1), becomes index 0 and so releases the current device.
void TQlm5USBBUS::SelectLocation(quint32 location) {
  Choose(std::max(0, UsbIndexOfLocation(PortList(), location)), true);
}

void TQlm5USBBUS::Choose(int index, bool announce) {
  index = std::max(index, 0);
  const QString entry = index < PortList().size() ? PortList()[index] : QString();
  const quint32 location = index > 0 ? UsbEntryLocation(entry) : 0;
  // Choosing the same device again does nothing. Choosing none while none is chosen still goes on,
  // because it has to end the wait for a refused device.
  if (location == chosenLocation_ && !(index == 0 && location == 0)) return;
  // Any choice ends the waiting for a refused device; a refusal starts it.
  refusedLocation_ = 0;
  refusedTimer_.stop();
  // Filled before the members change, since ChosenDeviceName reads the old choice from them. The
  // new type is added further down.
  const TUsbChange change{devNameExpected_,
                          chosenLocation_,
                          chosenType_,
                          ChosenDeviceName(),
                          location,
                          FT_DEVICE_UNKNOWN,
                          location != 0 ? UsbEntryName(entry) : NoPortName(Language())};
  const bool wasChosen = chosenLocation_ != 0;
  chosenLocation_ = location;
  chosenName_ = change.newDescription;
  chosenType_ = FT_DEVICE_UNKNOWN;
  for (const TUsbNode& node : nodes_) {
    if (node.location == location) chosenType_ = node.type;
  }
  SetCOMPort(location != 0 ? entry : NoPortName(Language()));
  if (location != 0 && !PortOpen()) {
    // A device that cannot be opened is not kept chosen.
    chosenLocation_ = 0;
    SetCOMPort(NoPortName(Language()));
    ReportStatus(lsAccessDenied);
    refusedLocation_ = location;
    refusedTimer_.start();
  }
  if (!announce) return;
  // False in one case: none was chosen and none is chosen now.
  if (wasChosen != (chosenLocation_ != 0) || index != 0 || location != 0) {
    TUsbChange told = change;
    told.newType = chosenType_;
    // A refused device was not taken, so the others hear just the release of the old one and do
    // not mark the new one as held.
    if (chosenLocation_ == 0) told.newLocation = 0;
    Announce(told);
    emit OnDeviceChange();
  }
}

void TQlm5USBBUS::RetryRefused() {
  if (refusedLocation_ == 0 || chosenLocation_ != 0) return;
  const int index = UsbIndexOfLocation(PortList(), refusedLocation_);
  if (index <= 0) {
    refusedLocation_ = 0;
    return;
  }
  // If the open is refused again, Choose sets refusedLocation_ and restarts the timer. The
  // attempts thus repeat every kRefusedRetryMs until the device opens, leaves the list or another
  // choice is made.
  Choose(index, true);
}

// ---- the other instances ----

void TQlm5USBBUS::Announce(const TUsbChange& change) {
  if (TPortAnnouncer* announcer = TPortAnnouncer::Instance())
    announcer->Announce(UsbChangeText(change), identity_);
}

void TQlm5USBBUS::ChangeAnnounced(const QString& text, const QString& sender) {
  // The announcer also carries plain port names from other links; the tag test keeps those out.
  if (sender == identity_ || !IsUsbChangeText(text)) return;
  const auto change = ParseUsbChange(text);
  if (!change) {
    // A USB change that cannot be read still means something changed, so the list is enumerated
    // and reported anyway.
    RefreshDeviceList(true);
    return;
  }
  if (!UsbChangeConcerns(*change, devNameExpected_, Filtering())) return;
  if (change->oldLocation != 0) heldElsewhere_.removeAll(QString::number(change->oldLocation));
  // The same location may be appended twice; removeAll, here and in ScanPorts, clears every copy.
  // The refresh below checks the entry against the lock files.
  if (change->newLocation != 0) heldElsewhere_.append(QString::number(change->newLocation));
  RefreshDeviceList(false);
}

// ---- the link ----

QString TQlm5USBBUS::DevicePath(const QString& port) const {
  const quint32 location = UsbEntryLocation(port);
  for (const TUsbNode& node : nodes_) {
    // Nodes whose place could not be worked out have location 0 too, and the no-device entry must
    // not match them.
    if (location != 0 && node.location == location) return node.device;
  }
  return {};
}

QString TQlm5USBBUS::StatusText(int code) const {
  return UsbLinkStatusText(code, Language());
}

qint64 TQlm5USBBUS::ResponseDeadline(qsizetype requestBytes) const {
  return frameTimeOut_ != 0 ? frameTimeOut_ : TComm32PX::ResponseDeadline(requestBytes);
}

bool TQlm5USBBUS::EndsWait(const TBytes& frame) const {
  // The size test guards the index: a frame of four bytes or fewer ends no wait.
  return frame.size() > 4 && frame[4] == DeviceCode();
}

}  // namespace phonix
