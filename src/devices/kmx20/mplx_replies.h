#pragma once
// Replies of the KMX-20 multiplexer: each one updates the multiplexer state
// and the channel strip and is answered with the next request, until the
// multiplexer is identified and on the target channel.

#include "devices/links/link_events.h"

namespace phonix {

class TDevicePanel;

class TMplxReplies {
 public:
  explicit TMplxReplies(TDevicePanel& panel) : panel_(panel) {}

  void Handle(const TReceive& frame);

 private:
  void ChannelReport(int channel, bool state);
  void NextRequest();

  TDevicePanel& panel_;
};

}  // namespace phonix
