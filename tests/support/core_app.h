#pragma once
// The one QCoreApplication of the end-to-end tests, which run programs as
// child processes and need an event loop of their own.

#include <QCoreApplication>

namespace phonix::test {

inline QCoreApplication& CoreApp() {
  if (QCoreApplication::instance()) return *QCoreApplication::instance();
  static int argc = 1;
  static char arg0[] = "e2e_tests";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

}  // namespace phonix::test
