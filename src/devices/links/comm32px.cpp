/*
 * Drives one serial port from choice of name to delivery of received blocks. Send queues a
 * request, SendNext writes it once timeOut_ has passed since the last one, and a 100 ms tick
 * watches for the answer. Incoming bytes gather in a block that ends after timeOut_ of silence or
 * when the buffer is nearly full, and then go out through OnReceive. Opening, closing and failures
 * all pass through ReportStatus, whose last code also decides whether to try again when another
 * link announces that it has freed the port.
 */
#include "devices/links/comm32px.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaMethod>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/confirmation.h"
#include "devices/links/port_announcement.h"
#include "devices/links/port_list.h"

namespace phonix {

namespace {

constexpr int kTimerStepMs = 100;
constexpr int kBusyRetryMs = 200;
constexpr int kPortFreeDelayMs = 100;
// This lies further back than the longest possible timeOut_ of 65535 ms, so the first request
// isn't held up by pacing.
constexpr qint64 kLongAgo = -1'000'000;

std::function<void()>& ErrorSound() {
  // One sound serves all links in the process; it is created on first use and is empty until set.
  static std::function<void()> sound;
  return sound;
}

QSerialPort::Parity ToQt(TParityBit parity) {
  switch (parity) {
    case pbOdd: return QSerialPort::OddParity;
    case pbEven: return QSerialPort::EvenParity;
    case pbMark: return QSerialPort::MarkParity;
    case pbSpace: return QSerialPort::SpaceParity;
    case pbNone: break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(TStopBits bits) {
  switch (bits) {
    case sbOnePointFive: return QSerialPort::OneAndHalfStop;
    case sbTwo: return QSerialPort::TwoStop;
    case sbOne: break;
  }
  return QSerialPort::OneStop;
}

QString DuplicateText(const QString& port, int language) {
  return language == 1 ? QStringLiteral(
                             "WARNING\r\nThere are two %1 serial ports in the system.\r\n"
                             "Program may work incorrectly.")
                             .arg(port)
                       : QStringLiteral(
                             "UWAGA\r\nW systemie istnieją dwa porty %1.\r\n"
                             "Program może działać nieprawidłowo.")
                             .arg(port);
}

}  // namespace

TComm32PX::TComm32PX(QObject* owner, int language)
    : QObject(owner),
      language_(language == 1 ? 1 : 0),
      identity_(QStringLiteral("%1/%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(reinterpret_cast<quintptr>(this))),
      portScan_(TPortScan::Shared()),
      comPort_(NoPortName(language_)),
      lastSend_(kLongAgo) {
  sendRetryTimer_.setInterval(kTimerStepMs);
  responseTimer_.setInterval(kTimerStepMs);
  silenceTimer_.setSingleShot(true);
  settleTimer_.setSingleShot(true);
  settleTimer_.setTimerType(Qt::PreciseTimer);
  connect(&sendRetryTimer_, &TClockTimer::timeout, this, [this] {
    if (Now() - lastSend_ > timeOut_) SendNext();
  });
  connect(&responseTimer_, &TClockTimer::timeout, this, &TComm32PX::ResponseTick);
  connect(&silenceTimer_, &TClockTimer::timeout, this, &TComm32PX::FinishBlock);
  connect(&settleTimer_, &TClockTimer::timeout, this, &TComm32PX::Settled);
  connect(&port_, &QSerialPort::readyRead, this, &TComm32PX::ReadArrived);
  connect(&port_, &QSerialPort::bytesWritten, this, &TComm32PX::Written);
  connect(&port_, &QSerialPort::errorOccurred, this, &TComm32PX::PortError);
  if (TPortAnnouncer* announcer = TPortAnnouncer::Instance()) {
    connect(announcer, &TPortAnnouncer::PortFree, this, &TComm32PX::PortFree);
  }
  // The first scan finds an empty list, so it fills it and applies the "no port" name before the
  // link is used. Later scans come through the signal.
  RefreshPortList();
  connect(portScan_.get(), &TPortScan::PortsChanged, this, &TComm32PX::RefreshPortList);
}

TComm32PX::~TComm32PX() {
  // Set first, so that ClosePort reports no status from an object being destroyed. The
  // announcement follows the closing, when others can really open the port.
  destroying_ = true;
  ClosePort();
  if (broadCastPortOFF_ && !IsNoPort(wantedPort_)) Announce(wantedPort_);
}

void TComm32PX::SetErrorSound(std::function<void()> sound) {
  ErrorSound() = std::move(sound);
}

// ---- port list and choice ----

void TComm32PX::RefreshPortList() {
  // A handler of OnPortListChange may cause another refresh while this one runs. It is put off to
  // the event loop instead of changing portList_ underneath the outer call.
  if (refreshing_) {
    QMetaObject::invokeMethod(this, &TComm32PX::RefreshPortList, Qt::QueuedConnection);
    return;
  }
  refreshing_ = true;
  const QStringList names = ScanPorts();
  // Entry 0 is the "no port" text, so the comparison with the scanned names starts at 1.
  const bool changed = portList_.isEmpty() || portList_.mid(1) != names;
  if (changed) portList_ = QStringList{NoPortName(language_)} + names;
  if (changed) {
    // The current name is looked up again because its position may have moved. If it is still
    // listed, an open port stays open; if it has gone, the port is closed and reported as not
    // found.
    SetCOMPort(comPort_);
    emit OnPortListChange();
  }
  WarnDuplicate();
  refreshing_ = false;
}

QStringList TComm32PX::ScanPorts() {
  return portScan_->Ports();
}

QString TComm32PX::DevicePath(const QString& port) const {
  return PortLocation(port);
}

QString TComm32PX::StatusText(int code) const {
  return LinkStatusText(code, language_);
}

qint64 TComm32PX::ResponseDeadline(qsizetype requestBytes) const {
  // The result is a duration in milliseconds, counted from responseStart_. It allows for the
  // request and a full receive buffer on the line, the device's own response time, the silence
  // that ends a block, and one second more.
  return TransferTime(requestBytes + sizeBufRXD_) + maxRespTime_ + timeOut_ + 1000;
}

void TComm32PX::SetCOMPort(const QString& name) {
  const QString previous = comPort_;
  const bool wasOpen = port_.isOpen();
  const QString wanted =
      name == QLatin1String("0") || IsNoPort(name) ? NoPortName(language_) : name;
  // Position 0 means no port and makes OpenPort close the link; -1 means an unknown name, which is
  // kept in comPort_ although nothing is opened. A listed name reopens only if it differs from the
  // previous one.
  const int i = static_cast<int>(portList_.indexOf(wanted));
  portIndex_ = i >= 1 ? i : 0;
  comPort_ = i >= 0 ? portList_[i] : wanted;
  if (i == 0) {
    OpenPort();
  } else if (i < 0) {
    ClosePort();
    ReportStatus(lsPortNotFound);
  } else if (comPort_ != previous) {
    WarnDuplicate();
    ClosePort();
    OpenPort();
    emit OnPortChange();
  }
  if (wasOpen && !IsNoPort(previous) && comPort_ != previous && broadCastPortOFF_) {
    Announce(previous);
  }
}

void TComm32PX::WarnDuplicate() {
  // TakeDuplicateWarning is asked last, so the warning isn't used up while no port is chosen. The
  // message is queued, which lets the caller finish before a dialog appears.
  if (IsNoPort(comPort_) || !TakeDuplicateWarning(comPort_)) return;
  const std::string text = DuplicateText(comPort_, language_).toStdString();
  QMetaObject::invokeMethod(
      this, [text] { ShowMessage(text, "", styleExclamation); }, Qt::QueuedConnection);
}

// ---- opening and closing ----

bool TComm32PX::OpenPort() {
  // Inside a batch nothing is opened; EndPortUpdate does it. False also comes back when the port
  // is already open, so it doesn't by itself mean a failure.
  if (batchCount_ > 0) return false;
  if (portIndex_ == 0) {
    ClosePort();
    return false;
  }
  if (port_.isOpen()) return false;
  // Kept apart from comPort_, which falls back to "no port" when the device isn't found. PortFree,
  // PortLost and the destructor need the name that was tried.
  wantedPort_ = comPort_;
  // The device itself, so that a link through a symbolic link and one on the
  // device path see each other's lock.
  const QString location = DevicePath(comPort_);
  const QString device = QFileInfo(location).canonicalFilePath();
  pseudoTerminal_ = device.startsWith(QLatin1String("/dev/pts/"));
  port_.setPortName(device.isEmpty() ? location : device);
  const qint64 trying = Now();
  bool opened = port_.open(QIODevice::ReadWrite);
  // Only a permission error is retried, for up to 200 ms in steps of 5 ms, since a lock may be
  // released in that time. ClockSleep also moves a test's clock, so the loop ends there too.
  while (!opened && port_.error() == QSerialPort::PermissionError &&
         Now() - trying < kBusyRetryMs) {
    QThread::yieldCurrentThread();
    ClockSleep(5);
    opened = port_.open(QIODevice::ReadWrite);
  }
  if (!opened) {
    // The code is saved before clearError resets it.
    const QSerialPort::SerialPortError error = port_.error();
    port_.clearError();
    if (error == QSerialPort::DeviceNotFoundError) {
      comPort_ = NoPortName(language_);
      portIndex_ = 0;
      ReportStatus(lsPortNotFound);
    } else if (error == QSerialPort::PermissionError) {
      // A device we may use but cannot lock is held by someone else.
      const bool allowed = ::access(location.toLocal8Bit().constData(), R_OK | W_OK) == 0;
      ReportStatus(allowed ? lsBusy : lsAccessDenied);
      if (!allowed) WarnAccessDenied(location);
    } else {
      ReportStatus(lsPortError);
    }
    return false;
  }
  if (!ConfigurePort()) {
    port_.close();
    port_.clearError();
    ReportStatus(lsPortError);
    return false;
  }
  // Everything is reset before lsConnected is reported, because a status handler may send at once.
  // openedAt_ starts the settling time that Write observes.
  queue_.clear();
  holdOff_ = 0;
  notSending_ = true;
  losingPort_ = false;
  port_.clear(QSerialPort::AllDirections);
  openedAt_ = Now();
  ReportStatus(lsConnected);
  return true;
}

bool TComm32PX::ConfigurePort() {
  // Pseudo-terminals refuse parity and have no modem lines; the simulator's
  // ports are taken as set up all the same.
  const bool ok =
      line_.dataBits != dbFour &&
      port_.setDataBits(static_cast<QSerialPort::DataBits>(CharacterSize(line_.dataBits))) &&
      port_.setBaudRate(BaudValue(line_.baudRate)) &&
      (port_.setParity(ToQt(line_.parity)) || pseudoTerminal_) &&
      port_.setStopBits(ToQt(line_.stopBits)) &&
      port_.setFlowControl(flowRTS_CTS_ ? QSerialPort::HardwareControl
                                        : QSerialPort::NoFlowControl) &&
      ApplyLineStates();
  // Refusals tolerated on a pseudo-terminal leave an error behind, which must not be taken for a
  // later one.
  port_.clearError();
  return ok;
}

bool TComm32PX::ApplyLineStates() {
  bool ok = true;
  // Under RTS/CTS flow control the driver moves RTS itself, so it isn't set by hand.
  if (!flowRTS_CTS_) {
    const bool rts = RtsHeld() ? !rtsCtrlToggle_ : rtsState_;
    ok = (port_.setRequestToSend(rts) || pseudoTerminal_) && ok;
  }
  const bool dtr = DtrHeld() || dtrState_;
  // The call stands before "&& ok", so DTR is still set when RTS has failed.
  ok = (port_.setDataTerminalReady(dtr) || pseudoTerminal_) && ok;
  port_.clearError();
  return ok;
}

bool TComm32PX::ClosePort() {
  if (batchCount_ > 0) return false;
  // While this is false, Send queues without writing. OpenPort sets it again.
  notSending_ = false;
  queue_.clear();
  sendRetryTimer_.stop();
  responseTimer_.stop();
  silenceTimer_.stop();
  settleTimer_.stop();
  // Bytes waiting to be written, unfinished blocks and blocks held back are all dropped, so
  // nothing from this connection turns up in the next.
  settling_.clear();
  block_.clear();
  held_.clear();
  written_.clear();
  if (port_.isOpen()) {
    if (!flowRTS_CTS_) port_.setRequestToSend(false);
    if (!flowDTR_DSR_) port_.setDataTerminalReady(false);
    port_.close();
    port_.clearError();
  }
  holdOff_ = 0;
  // Reported even if the port was already closed; callers with a more exact status report it
  // afterwards.
  ReportStatus(lsDisconnected);
  return true;
}

void TComm32PX::Reopen() {
  ClosePort();
  OpenPort();
}

void TComm32PX::BeginPortUpdate() {
  // Batches may be nested. Setters called inside one store their values, while opening and closing
  // are refused until the outermost end reopens the port once.
  ++batchCount_;
}

void TComm32PX::EndPortUpdate() {
  if (batchCount_ == 0) return;
  if (--batchCount_ == 0) Reopen();
}

// ---- settings ----

void TComm32PX::SetLineValue(auto& field, auto value) {
  // An unchanged value is ignored only on an open port; on a closed one, setting it again is
  // another attempt to open.
  if (port_.isOpen() && field == value) return;
  field = value;
  Reopen();
}

void TComm32PX::SetBaudRate(TBaudRate value) {
  SetLineValue(line_.baudRate, value);
}
void TComm32PX::SetParity(TParityBit value) {
  SetLineValue(line_.parity, value);
}
void TComm32PX::SetDataBits(TDataBits value) {
  SetLineValue(line_.dataBits, value);
}
void TComm32PX::SetStopBits(TStopBits value) {
  SetLineValue(line_.stopBits, value);
}

void TComm32PX::SetTimeOut(quint16 ms) {
  // Zero becomes 1, so the pacing and the silence timer keep a real interval.
  timeOut_ = ms == 0 ? 1 : ms;
}

void TComm32PX::SetSizeBufTXD(quint16 bytes) {
  ClosePort();
  sizeBufTXD_ = bytes;
  OpenPort();
}

void TComm32PX::SetSizeBufRXD(quint16 bytes) {
  ClosePort();
  sizeBufRXD_ = bytes;
  OpenPort();
}

void TComm32PX::SetReopenFlag(bool& flag, bool value) {
  if (flag == value) return;
  // The port is closed under the old flag, because ClosePort looks at the flow control flags to
  // decide which lines it lowers. Changing the flag first would make it act on the wrong ones.
  ClosePort();
  flag = value;
  OpenPort();
}

void TComm32PX::SetDTRCtrlEnable(bool value) {
  SetReopenFlag(dtrCtrlEnable_, value);
}
void TComm32PX::SetDTRCtrlHandshake(bool value) {
  SetReopenFlag(dtrCtrlHandshake_, value);
}
void TComm32PX::SetRTSCtrlEnable(bool value) {
  SetReopenFlag(rtsCtrlEnable_, value);
}
void TComm32PX::SetRTSCtrlHandshake(bool value) {
  SetReopenFlag(rtsCtrlHandshake_, value);
}
void TComm32PX::SetRTSCtrlToggle(bool value) {
  SetReopenFlag(rtsCtrlToggle_, value);
}
void TComm32PX::SetFlowDTR_DSR(bool value) {
  SetReopenFlag(flowDTR_DSR_, value);
}
void TComm32PX::SetFlowRTS_CTS(bool value) {
  SetReopenFlag(flowRTS_CTS_, value);
}

void TComm32PX::SetRTSState(bool value) {
  // The wish is stored even with the port closed, and ConfigurePort applies it at the next
  // opening.
  rtsState_ = value;
  if (port_.isOpen() && !ApplyLineStates()) ReportStatus(lsPortError);
}

void TComm32PX::SetDTRState(bool value) {
  dtrState_ = value;
  if (port_.isOpen() && !ApplyLineStates()) ReportStatus(lsPortError);
}

TLineSettings TComm32PX::CurrentLine() const {
  // With the port closed, times are reckoned with default settings instead of the chosen ones.
  return port_.isOpen() ? line_ : TLineSettings{};
}

int TComm32PX::TransferTime(long long bytes) const {
  return phonix::TransferTime(CurrentLine(), bytes);
}

int TComm32PX::BytesInTime(long long ms) const {
  return phonix::BytesInTime(CurrentLine(), ms);
}

// ---- sending ----

bool TComm32PX::Send(const QByteArray& bytes, bool waitResponse) {
  // One request waits at a time, and a second is refused until the first has left the queue. True
  // means accepted, not written: bytes beyond sizeBufTXD_ are cut off, and the writing may wait
  // for the pacing.
  if (!queue_.empty()) return false;
  queue_.push_back({waitResponse, bytes.left(sizeBufTXD_)});
  if (notSending_ && port_.isOpen()) SendNext();
  UpdateSendRetryTimer();
  return true;
}

void TComm32PX::ClearSendQueue() {
  // The response wait starts afresh from the next tick.
  responseStart_ = -1;
  sendRetryTimer_.stop();
  if (notSending_) {
    queue_.clear();
  } else if (!queue_.empty()) {
    // With notSending_ false the front request stays, as SendNext may be working on it and removes
    // it itself.
    queue_.erase(queue_.begin() + 1, queue_.end());
  }
}

bool TComm32PX::RequiredLinesOn() {
  if (!flowDTR_DSR_ && !flowRTS_CTS_) return true;
  // Old errors are cleared first, so that an error after the query can only come from the query.
  port_.clearError();
  const QSerialPort::PinoutSignals lines = port_.pinoutSignals();
  // A port that cannot report its lines (a pseudo-terminal) counts as ready.
  const bool known = port_.error() == QSerialPort::NoError;
  port_.clearError();
  if (!known) return true;
  return (!flowDTR_DSR_ || lines.testFlag(QSerialPort::DataSetReadySignal)) &&
         (!flowRTS_CTS_ || lines.testFlag(QSerialPort::ClearToSendSignal));
}

void TComm32PX::SendNext() {
  if (!port_.isOpen()) {
    sendRetryTimer_.stop();
    return;
  }
  // The comparison is strict: with timeOut_ at 50 and the last request at 1000, the next goes out
  // from 1051 on.
  const bool due = !queue_.empty() && Now() - lastSend_ > timeOut_;
  if (due) {
    const bool blocked = !RequiredLinesOn();
    notSending_ = false;
    sendRetryTimer_.stop();
    // A copy, since the queue entry may be gone when its length and waitResponse are used below.
    const TRequest request = queue_.front();
    // A request held up by the handshake lines stays queued for the retry timer. Its response wait
    // and pacing start all the same, so the next attempt comes after timeOut_.
    if (!blocked) {
      // Without keepUnwritten_ a request the port refused is lost, as on the
      // serial line; an empty one is always dropped.
      if (Write(request.bytes) || !keepUnwritten_ || request.bytes.isEmpty()) queue_.pop_front();
    }
    waitingForResponse_ = request.waitResponse;
    // A wait already running keeps its start; a new one gets -1, which the first tick replaces
    // with its own time.
    if (!responseTimer_.isActive()) responseStart_ = -1;
    responseDeadline_ = ResponseDeadline(request.bytes.size());
    // Paced from the moment the bytes really leave.
    lastSend_ = std::max(Now(), openedAt_ + settleMs_);
    responseTimer_.start();
    notSending_ = true;
  }
  UpdateSendRetryTimer();
}

bool TComm32PX::Write(const QByteArray& bytes) {
  // Bytes sent while the device settles after opening wait, in order, without
  // holding up the event loop.
  const qint64 settling = openedAt_ + settleMs_ - Now();
  // The timer is checked as well as the time: if the period is over but Settled hasn't run yet,
  // new bytes must queue behind those waiting.
  if (settling > 0 || settleTimer_.isActive()) {
    settling_.append(bytes);
    if (!settleTimer_.isActive())
      settleTimer_.start(static_cast<int>(std::max<qint64>(settling, 0)));
    return true;
  }
  // A partial write counts as refused, and its bytes aren't noted in written_.
  if (port_.write(bytes) != bytes.size()) return false;
  written_.append(bytes);
  return true;
}

void TComm32PX::Settled() {
  // The buffer is emptied before Write, which may put the bytes back and restart the timer if the
  // clock says the settling isn't over.
  const QByteArray bytes = std::exchange(settling_, {});
  if (port_.isOpen() && !bytes.isEmpty()) Write(bytes);
}

void TComm32PX::UpdateSendRetryTimer() {
  if (port_.isOpen() && !queue_.empty()) {
    if (!sendRetryTimer_.isActive()) sendRetryTimer_.start();
  } else {
    sendRetryTimer_.stop();
  }
}

void TComm32PX::Written(qint64 count) {
  // The port reports a mere count, so the bytes come from the front of written_. If 10 were
  // written and 6 are reported, those 6 go to OnTxdEmpty and 4 remain.
  const QByteArray bytes = written_.left(count);
  written_.remove(0, count);
  if (port_.isOpen() && !bytes.isEmpty())
    emit OnTxdEmpty({this, bytes, static_cast<quint32>(bytes.size())});
}

// ---- response timing ----

void TComm32PX::ResponseTick() {
  const qint64 now = Now();
  if (responseStart_ < 0) {
    // The wait is counted from the first tick after sending. With a start of 5000 and a duration
    // of 1500 it is over at the first tick from 6500 on, or later while holdOff_ is above zero.
    responseStart_ = now;
  } else if (now - responseDeadline_ >= responseStart_ && holdOff_ == 0) {
    responseTimer_.stop();
    if (HasStatusHandler() && waitToResponse_ && waitingForResponse_) {
      waitingForResponse_ = false;
      if (port_.isOpen()) ReportStatus(lsNoResponse);
    }
    // Emitted for requests that expected no answer too; the lsNoResponse status depends on the
    // extra conditions above.
    emit OnRespTimeOver();
  }
  holdOff_ = std::max(0, holdOff_ - kTimerStepMs);
}

void TComm32PX::StopResponseTimer() {
  responseStart_ = -1;
  responseTimer_.stop();
}

// ---- receiving ----

void TComm32PX::ReadArrived() {
  // Bytes that would leave less room than one TimeOut of traffic end the block
  // at once, so a burst never overruns it.
  const qint64 margin = std::llround(1.5 * BytesInTime(timeOut_));
  while (port_.isOpen() && port_.bytesAvailable() > 0) {
    const qint64 room = sizeBufRXD_ - block_.size();
    if (room <= 0) {
      FinishBlock();
      continue;
    }
    const QByteArray bytes = port_.read(room);
    if (bytes.isEmpty()) break;
    block_.append(bytes);
    if (block_.size() + margin >= sizeBufRXD_) FinishBlock();
  }
  // Each arrival restarts the silence timer, so the block ends timeOut_ after its last bytes.
  if (!block_.isEmpty()) silenceTimer_.start(timeOut_);
}

void TComm32PX::FinishBlock() {
  silenceTimer_.stop();
  if (block_.isEmpty()) return;
  // The block is moved out before delivery, so bytes read while a receiver runs start a new one.
  QByteArray block = std::move(block_);
  block_.clear();
  Deliver(std::move(block));
}

void TComm32PX::Deliver(QByteArray block) {
  // Blocks queue behind those already held even when the hold is over, because DeliverHeld may not
  // have run yet and the order must stay.
  if (holdCount_ > 0 || !held_.isEmpty()) {
    held_.append(std::move(block));
    return;
  }
  ReceiveBlock(block);
}

void TComm32PX::ReleaseDelivery() {
  if (holdCount_ > 0) --holdCount_;
  if (holdCount_ == 0 && !held_.isEmpty()) {
    // Queued, so that no receiver runs inside the call that releases the hold.
    QMetaObject::invokeMethod(this, &TComm32PX::DeliverHeld, Qt::QueuedConnection);
  }
}

// The conditions are tested before each block, as a receiver may hold delivery again or close the
// port; the remaining blocks then wait or have been dropped by ClosePort.
void TComm32PX::DeliverHeld() {
  while (holdCount_ == 0 && !held_.isEmpty() && port_.isOpen()) ReceiveBlock(held_.takeFirst());
}

void TComm32PX::ReceiveBlock(const QByteArray& block) {
  if (block.isEmpty()) return;
  // The wait ends before OnReceive is emitted. A receiver that sends its next request from there
  // starts a new wait, which stopping afterwards would cancel.
  StopResponseTimer();
  if (statusONifReceive_) ReportStatus(lsConnected);
  emit OnReceive({this, block, static_cast<quint32>(block.size())});
}

// ---- errors and status ----

void TComm32PX::PortError(QSerialPort::SerialPortError error) {
  // Errors during opening arrive while the port isn't open; OpenPort reports those itself.
  if (!port_.isOpen()) return;
  if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
    // A vanished device (adapter pulled, far end of a pseudo-terminal closed)
    // keeps failing every read; close it after the port's own handler has
    // returned.
    if (!losingPort_) {
      losingPort_ = true;
      QMetaObject::invokeMethod(this, &TComm32PX::PortLost, Qt::QueuedConnection);
    }
  } else if (error == QSerialPort::WriteError) {
    port_.clear(QSerialPort::Output);
    ReportStatus(lsLineError);
  }
}

void TComm32PX::PortLost() {
  // Between queueing and running, the port may have been closed or reopened; OpenPort clears the
  // flag, so a new connection isn't closed for an old error.
  if (!losingPort_ || !port_.isOpen()) return;
  ClosePort();
  // A device that is gone leaves the list, which reports it as not found.
  RefreshPortList();
  // If the refresh has already reported the port as not found, that status stands. Otherwise the
  // existence of the device decides between a port error and a missing port.
  if (lastStatus_ == lsDisconnected) {
    const QString device = DevicePath(wantedPort_);
    ReportStatus(!device.isEmpty() && QFileInfo::exists(device) ? lsPortError : lsPortNotFound);
  }
}

bool TComm32PX::HasStatusHandler() const {
  return isSignalConnected(QMetaMethod::fromSignal(&TComm32PX::OnCOMStatus));
}

void TComm32PX::WarnAccessDenied(const QString& location) {
  if (!TakeAccessWarning(location)) return;
  const std::string text =
      AccessDeniedText(location, QFileInfo(location).group(), language_).toStdString();
  QMetaObject::invokeMethod(
      this, [text] { ShowMessage(text, "", styleExclamation); }, Qt::QueuedConnection);
}

void TComm32PX::ReportStatus(int code) {
  if (destroying_) return;
  if (HasStatusHandler()) {
    // Codes above lsDisconnected count as errors for the sound, and it plays only if someone
    // listens to the status.
    if (code > lsDisconnected && soundOnError_ && ErrorSound()) ErrorSound()();
    try {
      emit OnCOMStatus({this, code, StatusText(code)});
    } catch (...) {
      // A failing handler must not stop the link.
    }
  }
  // Stored even without a handler, because PortFree and PortLost base their decisions on it.
  lastStatus_ = code;
}

// ---- cooperation with other instances ----

void TComm32PX::Announce(const QString& port) {
  if (TPortAnnouncer* announcer = TPortAnnouncer::Instance()) announcer->Announce(port, identity_);
}

void TComm32PX::PortFree(const QString& port, const QString& sender) {
  if (sender == identity_ || destroying_) return;
  // Only a link whose last attempt met a locked or forbidden port reacts. Outside a batch,
  // ClosePort below changes that status, so a second announcement during the delay doesn't start
  // another attempt.
  if (lastStatus_ != lsAccessDenied && lastStatus_ != lsBusy) return;
  if (port != wantedPort_) return;
  ClosePort();
  TClockTimer::SingleShot(kPortFreeDelayMs, this, [this] {
    OpenPort();
    // Emitted whether or not the opening succeeded; the status tells which.
    emit OnPortChange();
  });
}

}  // namespace phonix
