#pragma once
// Helpers for tests of the serial links: an event loop, condition waits and
// pseudo-terminal pairs whose far end the test plays.

#include <QByteArray>
#include <QString>
#include <functional>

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
  // Hangs up as a pulled adapter would.
  void CloseMaster();

 private:
  int master_ = -1;
  QString path_;
};

}  // namespace phonix::test
