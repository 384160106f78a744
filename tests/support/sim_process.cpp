/*
 * Starts the simulator in the constructor and publishes its terminal paths only after a successful
 * start; until then both stay empty.
 */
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

namespace {

// A caller that passes its own --mplx-link gets neither link added here.
QStringList WithLinks(const QStringList& options, const QTemporaryDir& links) {
  if (options.contains("--mplx-link")) return options;
  return options + QStringList{"--mplx-link", links.filePath("mplx"), "--meter-link",
                               links.filePath("meter")};
}

}  // namespace

// The options are built from links_ during initialization, so links_ must stay declared before
// process_.
TSimProcess::TSimProcess(const QStringList& options) : process_(WithLinks(options, links_)) {
  EnsureApplication();
  if (!process_.Start(qEnvironmentVariable("PHONIX_BIN_DIR"))) return;
  const bool linked = !options.contains("--mplx-link");
  mplx = linked ? links_.filePath("mplx") : process_.MplxPort();
  meter = linked ? links_.filePath("meter") : process_.MeterPort();
}

}  // namespace phonix::test
