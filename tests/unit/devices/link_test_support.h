#pragma once
// Helpers for tests of the serial links: an event loop, condition waits,
// pseudo-terminal pairs whose far end the test plays, and a fixture that
// offers such a port to the links it creates and moves a fake clock for them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "devices/links/comm32px.h"

namespace phonix::test {

// Creates the process's QCoreApplication once.
void EnsureCoreApplication();

// Runs the event loop until the condition holds or the time is up; returns
// the condition's last value. On a fake clock the clock moves in 2 ms steps
// while the far end's bytes get a moment of real time between them; the time
// allowed is real time as well.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Runs the event loop for the given time of the current clock.
void RunEvents(int ms);

// Time since start or restart, on the current clock.
class TStopwatch {
 public:
  void start() { startedAt_ = CurrentClock().NowMs(); }
  void restart() { start(); }
  qint64 elapsed() const { return CurrentClock().NowMs() - startedAt_; }

 private:
  TClockMs startedAt_ = CurrentClock().NowMs();
};

// A pseudo-terminal pair. The link opens Path(); the test reads and writes
// the master side.
class TPseudoTerminal {
 public:
  TPseudoTerminal();
  ~TPseudoTerminal();
  TPseudoTerminal(const TPseudoTerminal&) = delete;
  TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

  bool Valid() const { return master_ >= 0; }
  const QString& Path() const { return path_; }
  void Write(const QByteArray& bytes);
  // Everything the link has written so far and the test has not read yet.
  QByteArray Read();
  // Runs the event loop until at least `size` bytes came, or ten seconds.
  QByteArray ReadAtLeast(qsizetype size);
  // Hangs up as a pulled adapter would.
  void CloseMaster();

 private:
  int master_ = -1;
  QString path_;
};

struct TSeenStatus {
  int code;
  qint64 at;  // ms since the recorder was made
};

// What a link reported: its statuses and received blocks.
class TLinkRecorder {
 public:
  explicit TLinkRecorder(TComm32PX& link);
  std::vector<int> Codes() const;
  std::vector<TSeenStatus> statuses;
  std::vector<QByteArray> blocks;
  TStopwatch clock;
};

// A pseudo-terminal listed in PHONIX_SERIAL_PORTS for the links a test makes,
// which time on a fake clock the test's waits move unless the test's far end
// keeps real time.
class TLinkTest : public ::testing::Test {
 protected:
  explicit TLinkTest(bool fakeClock = true) : fakeClock_(fakeClock) {}
  void SetUp() override;
  void TearDown() override;

  // Opens the link on the far end's port; earlier statuses are forgotten.
  void Open(TComm32PX& link, TLinkRecorder& recorder);

  TPseudoTerminal far_;
  const bool fakeClock_;
  std::optional<TFakeClock> clock_;
};

}  // namespace phonix::test
