#pragma once
// Simulated time: real time multiplied by the time scale.

#include <QElapsedTimer>

namespace phonix::sim {

class TSimClock {
 public:
  explicit TSimClock(double timeScale) : scale_(timeScale) { timer_.start(); }
  double Now() const { return timer_.nsecsElapsed() * 1e-9 * scale_; }  // simulated seconds
  int RealMs(double simulatedSeconds) const { return qMax(1, qRound(simulatedSeconds * 1000 / scale_)); }

 private:
  double scale_;
  QElapsedTimer timer_;
};

}  // namespace phonix::sim
