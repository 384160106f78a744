// Two processes: the test listens as the running instance, the real program is started
// as the second one and must hand over its parameters and end.

#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

// Listens as the running instance, starts the program in `folder` with the
// parameters and returns what the first instance received.
QStringList HandedOver(const QStringList& parameters, const QString& folder = {}) {
  App();
  QTemporaryDir runtime;
  EXPECT_TRUE(runtime.isValid());
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

  TSingleInstance first;
  EXPECT_TRUE(first.Listen());
  QSignalSpy received(&first, &TSingleInstance::ParametersReceived);

  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(env);
  if (!folder.isEmpty()) second.setWorkingDirectory(folder);
  second.start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station", parameters);
  EXPECT_TRUE(second.waitForStarted(10000));
  // The first instance must be served by the event loop while the second one waits.
  QDeadlineTimer deadline(30000);
  while (second.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    second.waitForFinished(50);
  }
  EXPECT_EQ(second.state(), QProcess::NotRunning) << "second instance did not end";
  EXPECT_EQ(second.exitCode(), 0);
  if (received.count() == 0 && !received.wait(10000)) return {};
  return received.first().first().toStringList();
}

TEST(SingleInstance, SecondStartHandsItsParametersToTheFirst) {
  EXPECT_EQ(HandedOver({"/dane/b.apm", QString::fromUtf8("/dane/ą.apm")}),
            QStringList({"/dane/b.apm", QString::fromUtf8("/dane/ą.apm")}));
}

TEST(SingleInstance, FileNamesRelativeToTheSecondStartGoOverAbsolute) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QDir(folder.path()).mkdir(QStringLiteral("pomiary"));
  for (const char* name : {"a.apm", "pomiary/ź.apm"}) {
    QFile file(folder.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(
      HandedOver({"a.apm", QString::fromUtf8("pomiary/ź.apm"), "kolbat", "/dane/b.apm"},
                 folder.path()),
      QStringList({folder.filePath("a.apm"), folder.filePath(QString::fromUtf8("pomiary/ź.apm")),
                   "kolbat", "/dane/b.apm"}));
}

}  // namespace
}  // namespace phonix
