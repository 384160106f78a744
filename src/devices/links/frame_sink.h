#pragma once
// Where a request goes: the link of the instrument. The link decides whether
// it can take the request (port open, device chosen, queue free).

#include "devices/bus/bus_frame.h"

namespace phonix {

class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  // True when the request was queued for sending (an answer is expected).
  virtual bool SendRequest(const TBytes& request) = 0;
};

}  // namespace phonix
