/*
 * Checks timers and waits against a clock moved by hand, so that intervals of seconds pass without
 * waiting for them. A TFakeClock becomes what CurrentClock() returns for as long as it lives;
 * callbacks that come due run inside Advance(). The clock is tested by itself first, then under
 * TClockTimer, and last under EventWait, which moves the clock itself. A test that creates a timer
 * needs EnsureCoreApplication() before it.
 */
#include "devices/links/clock_timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "core/clock.h"
#include "devices/wait/event_wait.h"
#include "link_test_support.h"

namespace phonix {
namespace {

TEST(FakeClock, FiresWhatComesDueInOrderAtItsOwnTime) {
  TFakeClock clock;
  EXPECT_EQ(&CurrentClock(), &clock);
  std::vector<std::pair<char, TClockMs>> fired;
  auto record = [&](char name) { return [&fired, &clock, name] { fired.push_back({name, clock.NowMs()}); }; };
  // Scheduled out of order, so the firing order has to come from the due times.
  clock.Schedule(30, record('c'));
  const TClockTimers::TId cancelled = clock.Schedule(20, record('x'));
  clock.Schedule(10, [&] {
    fired.push_back({'a', clock.NowMs()});
    // Due within the same move: fired by it.
    clock.Schedule(clock.NowMs() + 5, record('b'));
  });
  clock.Schedule(31, record('d'));
  clock.Cancel(cancelled);

  clock.Advance(30);
  // A callback due exactly at the target, c at 30, still fires. Each one reads its own due time
  // from NowMs(), not the 30 that Advance() was asked for.
  EXPECT_EQ(fired, (std::vector<std::pair<char, TClockMs>>{{'a', 10}, {'b', 15}, {'c', 30}}));
  EXPECT_EQ(clock.NowMs(), 30);
  clock.Advance(1);
  EXPECT_EQ(fired.back(), (std::pair<char, TClockMs>{'d', 31}));
}

TEST(FakeClock, GoneRestoresTheRealClock) {
  TClock* real = &CurrentClock();
  EXPECT_EQ(real->Timers(), nullptr);
  {
    TFakeClock clock;
    EXPECT_NE(&CurrentClock(), real);
  }
  EXPECT_EQ(&CurrentClock(), real);
}

TEST(ClockTimer, RepeatsSingleShotsStopsAndRestartsOnAFakeClock) {
  test::EnsureCoreApplication();
  TFakeClock clock;
  TClockTimer repeating;
  TClockTimer once;
  std::vector<std::pair<char, TClockMs>> fired;
  QObject::connect(&repeating, &TClockTimer::timeout, [&] { fired.push_back({'r', clock.NowMs()}); });
  QObject::connect(&once, &TClockTimer::timeout, [&] { fired.push_back({'o', clock.NowMs()}); });
  repeating.setInterval(100);
  repeating.start();
  once.setSingleShot(true);
  once.start(150);
  EXPECT_TRUE(repeating.isActive() && once.isActive());

  clock.Advance(250);
  EXPECT_EQ(fired, (std::vector<std::pair<char, TClockMs>>{{'r', 100}, {'o', 150}, {'r', 200}}));
  EXPECT_FALSE(once.isActive());

  repeating.start();  // counts again from now
  clock.Advance(99);
  EXPECT_EQ(fired.size(), 3u);
  clock.Advance(1);
  // Restarted at 250, so the next timeout is 350. Without the restart it would have come at 300,
  // inside the 99 ms move.
  EXPECT_EQ(fired.back(), (std::pair<char, TClockMs>{'r', 350}));
  repeating.stop();
  clock.Advance(1000);
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_FALSE(repeating.isActive());
}

TEST(ClockTimer, OutlivesTheFakeClockItRanOn) {
  test::EnsureCoreApplication();
  TClockTimer timer;
  {
    TFakeClock clock;
    timer.start(100);
    EXPECT_TRUE(timer.isActive());
  }
  // The pending timeout went with the clock, so the timer must call itself inactive and stop()
  // must not reach for the destroyed clock.
  EXPECT_FALSE(timer.isActive());
  timer.stop();
  // Back on the real clock it is a QTimer again.
  timer.setSingleShot(true);
  timer.start(1);
  EXPECT_TRUE(timer.isActive());
  EXPECT_TRUE(test::WaitUntil([&] { return !timer.isActive(); }));
}

TEST(ClockTimer, SingleShotSkipsAContextThatIsGone) {
  test::EnsureCoreApplication();
  TFakeClock clock;
  int fired = 0;
  auto kept = std::make_unique<QObject>();
  auto gone = std::make_unique<QObject>();
  TClockTimer::SingleShot(50, kept.get(), [&] { ++fired; });
  // Adds 10 rather than 1, so a call for the deleted context would show in the sum.
  TClockTimer::SingleShot(50, gone.get(), [&] { fired += 10; });
  gone.reset();
  clock.Advance(49);
  EXPECT_EQ(fired, 0);
  clock.Advance(1);
  EXPECT_EQ(fired, 1);
}

TEST(EventWaitOnAFakeClock, MovesTheClockInsteadOfWaiting) {
  test::EnsureCoreApplication();
  TFakeClock clock;
  TClockTimer timer;
  timer.setSingleShot(true);
  int fired = 0;
  QObject::connect(&timer, &TClockTimer::timeout, [&] { ++fired; });
  timer.start(2500);
  QElapsedTimer real;
  real.start();
  EXPECT_FALSE(EventWait(3000));
  EXPECT_EQ(clock.NowMs(), 3000);
  EXPECT_EQ(fired, 1);
  // The stop condition is asked between the steps.
  EXPECT_TRUE(EventWait(3000, [&] { return clock.NowMs() >= 3300; }));
  // The second wait could have run to 6000; it ends at the first step where the condition holds.
  EXPECT_EQ(clock.NowMs(), 3300);
  EXPECT_LT(real.elapsed(), 1000);
}

}  // namespace
}  // namespace phonix
