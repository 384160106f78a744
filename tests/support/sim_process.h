#pragma once
// The instrument simulator (tools/phonix-sim) as a child process of a test:
// started from PHONIX_BIN_DIR with the given options, its terminals at hand.
// The terminals are reached through symbolic links of the test's own, which
// go with the simulator: a /dev/pts number it gives up is soon taken by the
// simulator of a test running alongside, and a program that looks for the
// vanished port again must not find that one.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/sim_process.h"

namespace phonix::test {

// Creates the process's QCoreApplication once.
void EnsureApplication();

class TSimProcess {
 public:
  explicit TSimProcess(const QStringList& options);

  bool Ready() const { return process_.Ready(); }
  // The two terminals for PHONIX_SERIAL_PORTS.
  QString Ports() const { return mplx + ":" + meter; }
  // Waits for a line the simulator prints later, such as "VANISHED".
  bool WaitForLine(const QString& text) { return process_.WaitForLine(text); }

  QString mplx;
  QString meter;

 private:
  QTemporaryDir links_;
  phonix::TSimProcess process_;
};

}  // namespace phonix::test
