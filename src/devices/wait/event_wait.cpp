#include "devices/wait/event_wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace phonix {
namespace {

void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

bool EventWait(int ms, const std::function<bool()>& stop) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (stop && stop()) return true;
    const qint64 left = ms - clock.elapsed();
    if (left <= 0) return false;
    RunEventsFor(static_cast<int>(std::min<qint64>(left, kEventWaitStepMs)));
  }
}

void EventWaitUntil(const std::function<bool()>& stop) {
  while (!stop()) RunEventsFor(kEventWaitStepMs);
}

}  // namespace phonix
