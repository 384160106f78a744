#pragma once
// The instrument simulator (tools/phonix-sim) as a child process of a test:
// started from PHONIX_BIN_DIR with the given options, its terminals at hand.

#include <QString>
#include <QStringList>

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
  phonix::TSimProcess process_;
};

}  // namespace phonix::test
