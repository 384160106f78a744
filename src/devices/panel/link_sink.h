#pragma once
// The frame sink of a panel unit: its link, or for the meter the link of the
// current meter type.

#include <functional>

#include "devices/links/comm32px.h"
#include "devices/links/frame_sink.h"
#include "devices/links/link_bytes.h"

namespace phonix {

// Sends on one serial link, only while its port is open.
class TLinkSink : public TFrameSink {
 public:
  explicit TLinkSink(std::function<TComm32PX*()> link) : link_(std::move(link)) {}
  bool SendRequest(const TBytes& request) override {
    TComm32PX* link = link_();
    return link != nullptr && link->PortOpen() && link->SendData(ToByteArray(request));
  }

 private:
  std::function<TComm32PX*()> link_;
};

}  // namespace phonix
