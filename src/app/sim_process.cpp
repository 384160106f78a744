/*
 * Runs the simulator as a child process and follows it through its output lines. Start launches it
 * and collects the terminal names; WaitForLine can then follow its progress. Both read through
 * ReadLines, which consumes lines for good, so a line passed over cannot be waited for later.
 */
#include "app/sim_process.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <csignal>

namespace phonix {

TSimProcess::TSimProcess(const QStringList& options) : options_(options) {
  // A parent that dies unexpectedly takes the simulator with it.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // Its complaints go where its parent's go; nothing reads them from a pipe.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// Destruction can block for about six seconds: five after the request to end, one more after the
// kill.
TSimProcess::~TSimProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(1000);
  }
}

bool TSimProcess::Start(const QString& folder, int patienceMs) {
  process_.setProgram(QDir(folder).filePath(QStringLiteral("phonix-sim")));
  process_.setArguments(options_);
  process_.start();
  ReadLines(
      [this](const QString& line) {
        if (line.startsWith(QLatin1String("MPLX "))) mplxPort_ = line.mid(5);
        if (line.startsWith(QLatin1String("METER "))) meterPort_ = line.mid(6);
        return Ready();
      },
      patienceMs);
  return Ready();
}

bool TSimProcess::WaitForLine(const QString& text, int patienceMs) {
  return ReadLines([&text](const QString& line) { return line == text; }, patienceMs);
}

// Buffered lines are taken before the state is looked at, so the last output of a process that has
// just ended still counts.
bool TSimProcess::ReadLines(const std::function<bool(const QString&)>& take, int patienceMs) {
  const QDeadlineTimer deadline(patienceMs);
  while (!deadline.hasExpired()) {
    while (process_.canReadLine()) {
      if (take(QString::fromUtf8(process_.readLine()).trimmed())) return true;
    }
    if (process_.state() == QProcess::NotRunning) return false;
    process_.waitForReadyRead(100);
  }
  return false;
}

}  // namespace phonix
