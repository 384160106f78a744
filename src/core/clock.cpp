/*
 * Keeps the process's current clock and implements a fake one whose timers fire as it is advanced.
 * The fake installs itself on construction and puts back the clock it found on destruction, so
 * nested fakes must end in reverse order. The globals have no locking.
 */
#include "core/clock.h"

#include <algorithm>
#include <chrono>

namespace phonix {
namespace {

TSteadyClock realClock;
TClock* current = &realClock;
TClockTimers::TId nextTimerId = 1;

}  // namespace

TClockMs TSteadyClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TClock& CurrentClock() { return *current; }

void SetCurrentClock(TClock* clock) { current = clock ? clock : &realClock; }

TFakeClock::TFakeClock() : previous_(&CurrentClock()) { SetCurrentClock(this); }

TFakeClock::~TFakeClock() { SetCurrentClock(previous_); }

TClockTimers::TId TFakeClock::Schedule(TClockMs dueMs, std::function<void()> fire) {
  const TId id = nextTimerId++;
  due_.emplace(std::pair{dueMs, id}, std::move(fire));
  return id;
}

void TFakeClock::Cancel(TId id) {
  std::erase_if(due_, [id](const auto& timer) { return timer.first.second == id; });
}

void TFakeClock::Advance(TClockMs ms) {
  const TClockMs until = now_ + std::max<TClockMs>(ms, 0);
  // A timer may schedule or cancel others while it fires.
  while (!due_.empty() && due_.begin()->first.first <= until) {
    // The timer leaves the map before it fires, so its callback may change due_; a timer it
    // schedules for no later than until still fires in this call.
    auto timer = due_.extract(due_.begin());
    // A timer that was already overdue must not move the clock back.
    now_ = std::max(now_, timer.key().first);
    timer.mapped()();
  }
  now_ = std::max(now_, until);  // a timer may have moved it on itself
}

}  // namespace phonix
