#pragma once
// The serial port link of an instrument. It owns one port at a time, keeps the
// list of ports present, queues one request at a time and paces the sends,
// times the instrument's answer and cuts what it receives into blocks that end
// after TimeOut ms of silence. Every change of its state is reported as a
// status code with a text. Everything runs on the thread's event loop.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "devices/links/clock_timer.h"
#include "devices/links/link_events.h"
#include "devices/links/link_status.h"
#include "devices/links/serial_settings.h"

namespace phonix {

class TPortScan;

class TComm32PX : public QObject {
  Q_OBJECT

 public:
  // language 0 gives the Polish texts, 1 the English ones.
  explicit TComm32PX(QObject* owner = nullptr, int language = 0);
  ~TComm32PX() override;

  int Language() const { return language_; }

  // Port choice. "0" and the no-port names choose no port; a name not in the
  // list closes the link with status 8.
  QString COMPort() const { return comPort_; }
  void SetCOMPort(const QString& name);
  // Entry 0 is always the no-port name.
  const QStringList& PortList() const { return portList_; }
  int PortIndex() const { return portIndex_; }
  void RefreshPortList();

  bool OpenPort();
  bool ClosePort();
  bool PortOpen() const { return port_.isOpen(); }
  int LastStatus() const { return lastStatus_; }

  // While a batch is open the port is neither opened nor closed; ending the
  // outermost batch reopens it with all the new settings.
  void BeginPortUpdate();
  void EndPortUpdate();

  // Line settings; a change reopens an open port.
  TBaudRate BaudRate() const { return line_.baudRate; }
  void SetBaudRate(TBaudRate value);
  TParityBit Parity() const { return line_.parity; }
  void SetParity(TParityBit value);
  TDataBits DataBits() const { return line_.dataBits; }
  void SetDataBits(TDataBits value);
  TStopBits StopBits() const { return line_.stopBits; }
  void SetStopBits(TStopBits value);

  // Silence that ends a received block and least gap between two sends.
  quint16 TimeOut() const { return timeOut_; }
  void SetTimeOut(quint16 ms);
  // The instrument's own answer time, part of the response deadline.
  quint32 MaxRespTime() const { return maxRespTime_; }
  void SetMaxRespTime(quint32 ms) { maxRespTime_ = ms; }
  // Longest request and longest received block.
  quint16 SizeBufTXD() const { return sizeBufTXD_; }
  void SetSizeBufTXD(quint16 bytes);
  quint16 SizeBufRXD() const { return sizeBufRXD_; }
  void SetSizeBufRXD(quint16 bytes);

  // Modem lines. A line under flow control or handshake is held on while the
  // port is open; any other line follows DTRState/RTSState. Linux drivers have
  // no separate enable mode, so the enable flags leave the level to the state.
  bool DTRCtrlEnable() const { return dtrCtrlEnable_; }
  void SetDTRCtrlEnable(bool value);
  bool DTRCtrlHandshake() const { return dtrCtrlHandshake_; }
  void SetDTRCtrlHandshake(bool value);
  bool RTSCtrlEnable() const { return rtsCtrlEnable_; }
  void SetRTSCtrlEnable(bool value);
  bool RTSCtrlHandshake() const { return rtsCtrlHandshake_; }
  void SetRTSCtrlHandshake(bool value);
  // RTS raised only while transmitting; the line rests low.
  bool RTSCtrlToggle() const { return rtsCtrlToggle_; }
  void SetRTSCtrlToggle(bool value);
  // A request waits while DSR (or CTS) is off; lines a port cannot report
  // count as on.
  bool FlowDTR_DSR() const { return flowDTR_DSR_; }
  void SetFlowDTR_DSR(bool value);
  bool FlowRTS_CTS() const { return flowRTS_CTS_; }
  void SetFlowRTS_CTS(bool value);
  bool RTSState() const { return rtsState_; }
  void SetRTSState(bool value);
  bool DTRState() const { return dtrState_; }
  void SetDTRState(bool value);

  // Any received block reports status 0.
  bool StatusONifReceive() const { return statusONifReceive_; }
  void SetStatusONifReceive(bool value) { statusONifReceive_ = value; }
  // A missing answer is reported as status 2.
  bool WaitToResponse() const { return waitToResponse_; }
  void SetWaitToResponse(bool value) { waitToResponse_ = value; }
  // Error statuses sound the error sound (see SetErrorSound).
  bool SoundOnError() const { return soundOnError_; }
  void SetSoundOnError(bool value) { soundOnError_ = value; }
  // Announce to other instances when this link releases a port.
  bool BroadCastPortOFF() const { return broadCastPortOFF_; }
  void SetBroadCastPortOFF(bool value) { broadCastPortOFF_ = value; }
  // Time in ms during which a missing answer is not yet reported; counted
  // down by the response timer and cleared on open and close.
  int ResponseHoldOff() const { return holdOff_; }
  void SetResponseHoldOff(int ms) { holdOff_ = ms > 0 ? ms : 0; }

  // Timing on the current line (9600 8N1 while closed).
  int TransferTime(long long bytes) const;
  int BytesInTime(long long ms) const;
  // Time in ms the instrument has to answer a request of `requestBytes`.
  virtual qint64 ResponseDeadline(qsizetype requestBytes) const;

  // Queues a request when none is waiting; returns false when it was
  // discarded because another one is still queued.
  bool Send(const QByteArray& bytes, bool waitResponse);
  bool SendData(const QByteArray& bytes) { return Send(bytes, true); }
  void ClearSendQueue();
  bool WaitingForResponse() const { return waitingForResponse_; }

  // While held, received blocks are kept back and delivered in order after
  // the last release.
  void HoldDelivery() { ++holdCount_; }
  void ReleaseDelivery();

  // The sound of an error status, installed by the user interface; it decides
  // itself whether the program is active.
  static void SetErrorSound(std::function<void()> sound);

 signals:
  void OnReceive(const phonix::TReceive& block);
  void OnTxdEmpty(const phonix::TReceive& block);
  void OnCOMStatus(const phonix::TStatus& status);
  void OnRespTimeOver();
  void OnPortListChange();
  void OnPortChange();

 protected:
  // Every received block. Overrides call this first.
  virtual void ReceiveBlock(const QByteArray& block);
  // Where the ports come from: the names listed after entry 0, and the device
  // path of a listed name. The serial link lists the machine's ports.
  virtual QStringList ScanPorts();
  virtual QString DevicePath(const QString& port) const;
  virtual QString StatusText(int code) const;
  // Pause after opening before the first bytes go out.
  void SetSettleMs(int ms) { settleMs_ = ms; }
  // A request stays queued until the port took all its bytes.
  void SetKeepUnwritten(bool on) { keepUnwritten_ = on; }
  void ReportStatus(int code);
  void StopResponseTimer();
  void SetWaitingForResponse(bool value) { waitingForResponse_ = value; }

 private:
  struct TRequest {
    bool waitResponse = false;
    QByteArray bytes;
  };

  TLineSettings CurrentLine() const;
  bool HasStatusHandler() const;
  void Reopen();
  void SetReopenFlag(bool& flag, bool value);
  void SetLineValue(auto& field, auto value);
  bool ConfigurePort();
  bool DtrHeld() const { return flowDTR_DSR_ || dtrCtrlHandshake_; }
  bool RtsHeld() const { return flowRTS_CTS_ || rtsCtrlHandshake_ || rtsCtrlToggle_; }
  bool ApplyLineStates();
  bool RequiredLinesOn();
  void SendNext();
  bool Write(const QByteArray& bytes);
  void Settled();
  void UpdateSendRetryTimer();
  void ResponseTick();
  void ReadArrived();
  void FinishBlock();
  void Deliver(QByteArray block);
  void DeliverHeld();
  void Written(qint64 count);
  void PortError(QSerialPort::SerialPortError error);
  void PortLost();
  void WarnDuplicate();
  void WarnAccessDenied(const QString& location);
  void Announce(const QString& port);
  void PortFree(const QString& port, const QString& sender);
  qint64 Now() const { return CurrentClock().NowMs() - startedAt_; }

  const int language_;
  const QString identity_;  // sender name in port-free announcements
  QSerialPort port_;
  bool pseudoTerminal_ = false;
  std::shared_ptr<TPortScan> portScan_;

  QString comPort_;
  QStringList portList_;
  int portIndex_ = 0;
  QString wantedPort_;
  bool refreshing_ = false;

  TLineSettings line_;
  quint16 timeOut_ = 50;
  quint32 maxRespTime_ = 250;
  quint16 sizeBufTXD_ = 1024;
  quint16 sizeBufRXD_ = 1024;
  bool statusONifReceive_ = true;
  bool dtrCtrlEnable_ = false;
  bool dtrCtrlHandshake_ = false;
  bool rtsCtrlEnable_ = false;
  bool rtsCtrlHandshake_ = false;
  bool rtsCtrlToggle_ = false;
  bool flowDTR_DSR_ = false;
  bool flowRTS_CTS_ = false;
  bool rtsState_ = false;
  bool dtrState_ = false;
  bool waitToResponse_ = true;
  bool soundOnError_ = false;
  bool broadCastPortOFF_ = true;
  int settleMs_ = 50;
  bool keepUnwritten_ = false;

  int lastStatus_ = lsDisconnected;
  int batchCount_ = 0;
  int holdCount_ = 0;
  bool notSending_ = false;
  bool destroying_ = false;
  bool losingPort_ = false;

  std::deque<TRequest> queue_;
  bool waitingForResponse_ = false;
  qint64 responseDeadline_ = 0;
  qint64 lastSend_ = 0;
  qint64 openedAt_ = 0;
  qint64 responseStart_ = -1;
  int holdOff_ = 0;

  QByteArray block_;        // bytes of the block being received
  QList<QByteArray> held_;  // finished blocks kept back by HoldDelivery
  QByteArray written_;      // bytes handed to the port, not yet reported written
  QByteArray settling_;     // bytes waiting for the pause after opening

  const TClockMs startedAt_ = CurrentClock().NowMs();
  TClockTimer sendRetryTimer_;
  TClockTimer responseTimer_;
  TClockTimer silenceTimer_;
  TClockTimer settleTimer_;
};

}  // namespace phonix
