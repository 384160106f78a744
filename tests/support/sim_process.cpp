#include "sim_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace phonix::test {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "phonix_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

TSimProcess::TSimProcess(const QStringList& options) {
  EnsureApplication();
  process_.setProgram(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-sim");
  process_.setArguments(options);
  process_.start();
  // Generous: the tests run on two loaded cores.
  const QDeadlineTimer deadline(15000);
  while (!Ready() && !deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
    if (!process_.canReadLine() && !process_.waitForReadyRead(100)) continue;
    while (process_.canReadLine()) {
      const QString line = QString::fromUtf8(process_.readLine()).trimmed();
      if (line.startsWith("MPLX ")) mplx = line.mid(5);
      if (line.startsWith("METER ")) meter = line.mid(6);
    }
  }
}

TSimProcess::~TSimProcess() {
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill();
}

}  // namespace phonix::test
