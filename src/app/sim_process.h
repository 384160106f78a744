#pragma once
// The instrument simulator phonix-sim as a child process: started with the
// given options, its multiplexer and meter terminals read from its "MPLX" and
// "METER" lines, ended (asked first, then forced) when the object goes. The
// demo mode, the tests and the benchmarks all start it this way.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace phonix {

class TSimProcess {
 public:
  // Generous: the simulator may start on loaded cores.
  static constexpr int kStartPatienceMs = 15000;

  explicit TSimProcess(const QStringList& options);
  ~TSimProcess();
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  // Starts phonix-sim from `folder` and waits until it names both terminals;
  // false when it ends or stays silent past patienceMs.
  bool Start(const QString& folder, int patienceMs = kStartPatienceMs);
  // Reads its further lines until one is `text`; false past patienceMs.
  bool WaitForLine(const QString& text, int patienceMs = kStartPatienceMs);

  bool Ready() const { return !mplxPort_.isEmpty() && !meterPort_.isEmpty(); }
  QString MplxPort() const { return mplxPort_; }
  QString MeterPort() const { return meterPort_; }
  QString Program() const { return process_.program(); }
  qint64 ProcessId() const { return process_.processId(); }

 private:
  // Hands each line to `take` until it returns true; false when time runs
  // out or the process ends first.
  bool ReadLines(const std::function<bool(const QString&)>& take, int patienceMs);

  QStringList options_;
  QProcess process_;
  QString mplxPort_;
  QString meterPort_;
};

}  // namespace phonix
