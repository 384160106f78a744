#pragma once
// A QTimer that follows the process's clock: on the real clock it is a
// QTimer; on a test's clock the clock fires it as it moves. Same calls as
// QTimer, so the links, the panel and the waits time alike under both.

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/clock.h"

namespace phonix {

class TClockTimer : public QObject {
  Q_OBJECT
 public:
  explicit TClockTimer(QObject* owner = nullptr);
  ~TClockTimer() override;

  void setInterval(int ms) { interval_ = ms; }
  int interval() const { return interval_; }
  void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
  void setTimerType(Qt::TimerType type) { timer_.setTimerType(type); }
  bool isActive() const;
  void start();
  void start(int ms);
  void stop();

  // Calls fire once after ms unless context is gone by then.
  static void SingleShot(int ms, QObject* context, std::function<void()> fire);

 signals:
  void timeout();

 private:
  void Schedule(TClockTimers& timers);
  void Fired();

  QTimer timer_;
  int interval_ = 0;
  bool singleShot_ = false;
  TClockTimers* timers_ = nullptr;  // the clock that holds scheduled_, while current
  TClockTimers::TId scheduled_ = 0;
};

// Blocks the thread for ms; on a test's clock the clock moves instead.
void ClockSleep(int ms);

}  // namespace phonix
