// Two processes: the test listens as the running instance, the real program is started
// as the second one and must hand over its parameters and end.

#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace phonix {
namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char arg0[] = "e2e_tests";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

TEST(SingleInstance, EncodingKeepsEveryParameter) {
  const QStringList params = {"/dane/b.apm", QString::fromUtf8("/dane/ząb ż.apm"), ""};
  EXPECT_EQ(TSingleInstance::Decode(TSingleInstance::Encode(params)), params);
  EXPECT_EQ(TSingleInstance::Decode("a\r\nb"), QStringList({"a", "b"}));
}

TEST(SingleInstance, SecondStartHandsItsParametersToTheFirst) {
  App();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

  TSingleInstance first;
  ASSERT_TRUE(first.Listen());
  QSignalSpy received(&first, &TSingleInstance::ParametersReceived);

  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(env);
  second.start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station",
               {"/dane/b.apm", QString::fromUtf8("/dane/ą.apm")});
  ASSERT_TRUE(second.waitForStarted(10000));
  // The first instance must be served by the event loop while the second one waits.
  QDeadlineTimer deadline(30000);
  while (second.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    second.waitForFinished(50);
  }
  ASSERT_EQ(second.state(), QProcess::NotRunning) << "second instance did not end";
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_TRUE(received.count() > 0 || received.wait(10000));
  EXPECT_EQ(received.first().first().toStringList(),
            QStringList({"/dane/b.apm", QString::fromUtf8("/dane/ą.apm")}));
}

}  // namespace
}  // namespace phonix
