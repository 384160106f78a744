#pragma once
// Helpers for tests of the serial links: an event loop, condition waits,
// pseudo-terminal pairs whose far end the test plays, and a fixture that
// offers such a port to the links it creates.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

#include "devices/links/comm32px.h"

namespace phonix::test {

// Creates the process's QCoreApplication once.
void EnsureCoreApplication();

// Runs the event loop until the condition holds or the time is up; returns
// the condition's last value.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Runs the event loop for the given time.
void RunEvents(int ms);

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
  QElapsedTimer clock;
};

// A pseudo-terminal listed in PHONIX_SERIAL_PORTS for the links a test makes.
class TLinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the link on the far end's port; earlier statuses are forgotten.
  void Open(TComm32PX& link, TLinkRecorder& recorder);

  TPseudoTerminal far_;
};

}  // namespace phonix::test
