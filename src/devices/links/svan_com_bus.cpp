/*
 * Gathers received blocks in a buffer and emits each complete answer through OnRecFrame. With
 * nothing connected to that signal the buffer is emptied instead, and a block holding a reply just
 * ends the wait.
 */
#include "devices/links/svan_com_bus.h"

#include <QMetaMethod>

#include "devices/links/link_bytes.h"
#include "devices/bus/svan_frame.h"

namespace phonix {

TSvanCOMBUS::TSvanCOMBUS(QObject* owner, int language) : TComm32PX(owner, language) {
  SetMaxRespTime(1000);
  SetBroadCastPortOFF(false);
  BeginPortUpdate();
  SetSizeBufTXD(512);
  SetSizeBufRXD(512);
  SetParity(pbEven);
  SetStopBits(sbTwo);
  EndPortUpdate();
}

void TSvanCOMBUS::ReceiveBlock(const QByteArray& block) {
  TComm32PX::ReceiveBlock(block);
  if (!isSignalConnected(QMetaMethod::fromSignal(&TSvanCOMBUS::OnRecFrame))) {
    BusReset(frames_);
    if (WaitingForResponse() && SvanBlockHasReply(AsBytes(block))) {
      StopResponseTimer();
      SetWaitingForResponse(false);
    }
    return;
  }
  std::span<const uint8_t> next = AsBytes(block);
  // Checked again each round, because a receiver of OnRecFrame may have deselected the port.
  while (PortIndex() != 0) {
    const std::size_t length = SvanAppendAndFind(frames_, next);
    // The block is handed over once; later rounds search what is left in the buffer.
    next = {};
    if (length == 0) return;
    const TBytes frame = BusTakeFrame(frames_, length);
    SetWaitingForResponse(false);
    if (!StatusONifReceive()) ReportStatus(lsConnected);
    emit OnRecFrame({this, ToByteArray(frame), static_cast<quint32>(frame.size())});
    if (frames_.size() < 2) return;
  }
}

}  // namespace phonix
