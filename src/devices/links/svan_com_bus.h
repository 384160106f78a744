#pragma once
// Serial link to a Svantek SVAN meter: every received answer ("#" + group
// digit ...) is delivered as one frame.

#include "devices/bus/bus_frame.h"
#include "devices/links/comm32px.h"

namespace phonix {

class TSvanCOMBUS : public TComm32PX {
  Q_OBJECT

 public:
  explicit TSvanCOMBUS(QObject* owner = nullptr, int language = 0);

  void ResetFrames() { BusReset(frames_); }

 signals:
  void OnRecFrame(const phonix::TReceive& frame);

 protected:
  void ReceiveBlock(const QByteArray& block) override;

 private:
  TFrameBuffer frames_;
};

}  // namespace phonix
