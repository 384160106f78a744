#pragma once
// The instrument simulator (tools/phonix-sim) as a child process of a test:
// started with the given options, its multiplexer and meter terminals read
// from its "MPLX" and "METER" lines, ended when the object goes.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace phonix::test {

// Creates the process's QCoreApplication once.
void EnsureApplication();

class TSimProcess {
 public:
  explicit TSimProcess(const QStringList& options);
  ~TSimProcess();
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  bool Ready() const { return !mplx.isEmpty() && !meter.isEmpty(); }
  // The two terminals for PHONIX_SERIAL_PORTS.
  QString Ports() const { return mplx + ":" + meter; }

  QString mplx;
  QString meter;

 private:
  QProcess process_;
};

}  // namespace phonix::test
