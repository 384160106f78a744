#include "sim_process.h"

#include <QCoreApplication>

namespace phonix::test {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "phonix_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

TSimProcess::TSimProcess(const QStringList& options) : process_(options) {
  EnsureApplication();
  process_.Start(qEnvironmentVariable("PHONIX_BIN_DIR"));
  mplx = process_.MplxPort();
  meter = process_.MeterPort();
}

}  // namespace phonix::test
