/*
 * Runs a timer either on a QTimer or on the timers of the current clock, chosen anew at each
 * start. Both ways end in the same timeout signal, so a user can't tell them apart. The two
 * free-standing helpers make the same choice for a single delayed call and for a blocking sleep.
 */
#include "devices/links/clock_timer.h"

#include <QPointer>
#include <QThread>
#include <algorithm>
#include <utility>

namespace phonix {

TClockTimer::TClockTimer(QObject* owner) : QObject(owner) {
  connect(&timer_, &QTimer::timeout, this, &TClockTimer::Fired);
}

TClockTimer::~TClockTimer() { stop(); }

void TClockTimer::start(int ms) {
  interval_ = ms;
  start();
}

void TClockTimer::start() {
  stop();
  if (TClockTimers* timers = CurrentClock().Timers()) {
    Schedule(*timers);
  } else {
    // On the real clock the stored settings reach the QTimer here, so changing them while it runs
    // takes effect at the next start.
    timer_.setSingleShot(singleShot_);
    timer_.start(interval_);
  }
}

bool TClockTimer::isActive() const {
  // The id counts only while the clock that issued it is still current; timers_ is compared but
  // not followed, as it may point to a clock that is gone.
  return timer_.isActive() || (scheduled_ != 0 && CurrentClock().Timers() == timers_);
}

void TClockTimer::stop() {
  timer_.stop();
  // A test's clock that is gone took its timers with it.
  const TClockTimers::TId scheduled = std::exchange(scheduled_, 0);
  if (scheduled != 0 && CurrentClock().Timers() == timers_) timers_->Cancel(scheduled);
}

void TClockTimer::Schedule(TClockTimers& timers) {
  timers_ = &timers;
  // A zero interval still waits for the clock to move, as a QTimer waits for the
  // event loop.
  const TClockMs due = CurrentClock().NowMs() + std::max(interval_, 1);
  scheduled_ = timers.Schedule(due, [this] {
    scheduled_ = 0;
    // The next shot is booked before the signal goes out, so a handler that calls stop() cancels
    // it and one that calls start() replaces it.
    if (!singleShot_) Schedule(*timers_);
    Fired();
  });
}

void TClockTimer::Fired() { emit timeout(); }

void TClockTimer::SingleShot(int ms, QObject* context, std::function<void()> fire) {
  if (TClockTimers* timers = CurrentClock().Timers()) {
    timers->Schedule(CurrentClock().NowMs() + std::max(ms, 0),
                     [guard = QPointer<QObject>(context), fire = std::move(fire)] {
                       // The QPointer turns null when context is destroyed, which gives the same
                       // protection as the context argument of QTimer::singleShot.
                       if (guard) fire();
                     });
  } else {
    QTimer::singleShot(ms, context, std::move(fire));
  }
}

void ClockSleep(int ms) {
  if (TClockTimers* timers = CurrentClock().Timers()) {
    timers->Advance(ms);
  } else {
    QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
  }
}

}  // namespace phonix
