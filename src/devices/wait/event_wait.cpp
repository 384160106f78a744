/*
 * Holds the program's logic in place by running events in short steps and testing a stop condition
 * between them; a clock with timers of its own is moved forward instead of waiting in real time.
 */
#include "devices/wait/event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "core/clock.h"

namespace phonix {
namespace {

void RunEventsFor(int ms) {
  if (TClockTimers* timers = CurrentClock().Timers()) {
    // A test's clock: what is pending runs, then the clock moves on at once.
    QCoreApplication::processEvents();
    timers->Advance(std::max(ms, 0));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

bool EventWait(int ms, const std::function<bool()>& stop) {
  const TClockMs start = CurrentClock().NowMs();
  for (;;) {
    // Tested before the time left, so a condition that already holds gives true even with ms at 0.
    if (stop && stop()) return true;
    const TClockMs left = ms - (CurrentClock().NowMs() - start);
    if (left <= 0) return false;
    // The last step is cut to the rest: 250 ms runs as 100, 100 and 50.
    RunEventsFor(static_cast<int>(std::min<TClockMs>(left, kEventWaitStepMs)));
  }
}

void EventWaitUntil(const std::function<bool()>& stop) {
  while (!stop()) RunEventsFor(kEventWaitStepMs);
}

}  // namespace phonix
