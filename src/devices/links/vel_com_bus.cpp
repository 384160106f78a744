/*
 * Cuts received blocks into bus frames and emits each one. The base class handles every block
 * first; the frame buffer then carries an incomplete frame over to the next block. A frame that
 * EndsWait accepts ends the wait for a response before the receivers get it.
 */
#include "devices/links/vel_com_bus.h"

#include <QMetaMethod>

#include "devices/links/link_bytes.h"

namespace phonix {

TVelCOMBUS::TVelCOMBUS(QObject* owner, int language, int deviceCode)
    : TComm32PX(owner, language), deviceCode_(deviceCode) {
  SetMaxRespTime(1000);
  SetBroadCastPortOFF(false);
}

void TVelCOMBUS::ReceiveBlock(const QByteArray& block) {
  TComm32PX::ReceiveBlock(block);
  // With no receiver connected nothing is cut or buffered: whatever arrives ends the wait.
  if (!isSignalConnected(QMetaMethod::fromSignal(&TVelCOMBUS::OnRecFrame))) {
    StopResponseTimer();
    SetWaitingForResponse(false);
    return;
  }
  // The buffer is touched only on this thread, so no block can arrive between
  // appending and taking a frame.
  std::span<const uint8_t> next = AsBytes(block);
  for (;;) {
    const std::size_t length = BusAppendAndFind(frames_, next);
    // The block is appended once; later passes only search what is left.
    next = {};
    if (PortIndex() == 0 || length == 0) return;
    const TBytes frame = BusTakeFrame(frames_, length);
    if (EndsWait(frame)) {
      SetWaitingForResponse(false);
      if (!StatusONifReceive()) ReportStatus(lsConnected);
    }
    emit OnRecFrame({this, ToByteArray(frame), static_cast<quint32>(frame.size())});
    if (frames_.size() < 2) return;
  }
}

bool TVelCOMBUS::EndsWait(const TBytes& frame) const {
  return IsBusAcknowledge(frame, static_cast<uint8_t>(deviceCode_));
}

}  // namespace phonix
