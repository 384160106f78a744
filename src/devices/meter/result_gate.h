#pragma once
// Decides whether a result of the maker's meters belongs to the running
// measurement or calibration. A result counts only while the multiplexer
// shows the wanted channel; after the channel was wrong (or after a wait) the
// first second is skipped, and each second is delivered once by the meter's
// elapsed counter.

#include <cstdint>
#include <span>

namespace phonix {

class TDevicePanel;

class TResultGate {
 public:
  explicit TResultGate(TDevicePanel& panel) : panel_(panel) {}

  void Offer(int elapsed, bool overload, double level, std::span<const uint8_t> bands);

 private:
  TDevicePanel& panel_;
};

}  // namespace phonix
