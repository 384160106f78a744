#pragma once
// Serial link to one of the maker's instruments (KMX-20, QLM-5, QLM-9): cuts
// the received blocks into bus frames and delivers each whole frame.

#include "devices/bus/bus_frame.h"
#include "devices/links/comm32px.h"

namespace phonix {

class TVelCOMBUS : public TComm32PX {
  Q_OBJECT

 public:
  TVelCOMBUS(QObject* owner, int language, int deviceCode);

  int DeviceCode() const { return deviceCode_; }
  // Drops the bytes buffered towards the next frame.
  void ResetFrames() { BusReset(frames_); }

 signals:
  void OnRecFrame(const phonix::TReceive& frame);

 protected:
  void ReceiveBlock(const QByteArray& block) override;
  // A frame that answers the request waited for: the acknowledge of its device.
  virtual bool EndsWait(const TBytes& frame) const;

 private:
  const int deviceCode_;
  TFrameBuffer frames_;
};

}  // namespace phonix
