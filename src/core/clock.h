#pragma once
// The time every timed decision reads: link pacing and deadlines, the panel's
// polls and retries, waits and the sequencer's settling. The process runs on
// the real monotonic clock; a test installs a fake one and moves it, so its
// timers fire without waiting.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace phonix {

using TClockMs = std::int64_t;

// Timers a clock fires itself as it moves.
class TClockTimers {
 public:
  using TId = std::uint64_t;
  virtual ~TClockTimers() = default;
  // Calls fire once the clock reaches dueMs; the id, unique in the process,
  // cancels it.
  virtual TId Schedule(TClockMs dueMs, std::function<void()> fire) = 0;
  virtual void Cancel(TId id) = 0;
  // Moves the clock by ms, firing in order every timer that comes due.
  virtual void Advance(TClockMs ms) = 0;
};

class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds of a monotonic clock; only differences mean anything.
  virtual TClockMs NowMs() const = 0;
  // Null when timers run on the event loop in real time.
  virtual TClockTimers* Timers() { return nullptr; }
};

class TSteadyClock final : public TClock {
 public:
  TClockMs NowMs() const override;
};

// The process's clock: the real one unless a test installed another.
TClock& CurrentClock();
// Installs clock (not owned); null restores the real clock.
void SetCurrentClock(TClock* clock);

// A clock that stands still until Advance moves it. It installs itself for its
// lifetime.
class TFakeClock final : public TClock, public TClockTimers {
 public:
  TFakeClock();
  ~TFakeClock() override;
  TFakeClock(const TFakeClock&) = delete;
  TFakeClock& operator=(const TFakeClock&) = delete;

  TClockMs NowMs() const override { return now_; }
  TClockTimers* Timers() override { return this; }
  TId Schedule(TClockMs dueMs, std::function<void()> fire) override;
  void Cancel(TId id) override;
  void Advance(TClockMs ms) override;

 private:
  TClock* previous_;
  TClockMs now_ = 0;
  // Ordered by due time, then by scheduling order.
  std::map<std::pair<TClockMs, TId>, std::function<void()>> due_;
};

}  // namespace phonix
