// "--demo": the program starts the simulator, connects to it and leaves no
// simulator behind, whether it ends normally or is killed.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "core_app.h"
#include "private_home.h"

namespace phonix {
namespace {

constexpr int kPatienceMs = 120000;  // generous: CI runs on two loaded cores

using phonix::test::CoreApp;

// The program in a home of its own; its children inherit a mark that finds them.
class DemoMode : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreApp();
    ASSERT_TRUE(home.isValid());
    mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcessEnvironment env = test::PrivateHome(home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("PHONIX_DEMO_TEST_MARK", mark);
    program.setProcessEnvironment(env);
    program.setProgram(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station");
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }

  // Simulators started by this test's program that are still alive.
  int MarkedSimulators() const {
    int count = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
      if (pid.toInt() <= 0) continue;
      QFile comm("/proc/" + pid + "/comm");
      if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "phonix-sim") continue;
      QFile environ("/proc/" + pid + "/environ");
      if (environ.open(QIODevice::ReadOnly) &&
          environ.readAll().contains(("PHONIX_DEMO_TEST_MARK=" + mark).toUtf8()))
        ++count;
    }
    return count;
  }
  bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QThread::msleep(50);
    }
    return true;
  }

  QTemporaryDir home;
  QString mark;
  QProcess program;
};

// The picture of the device page is taken once a live reading shows: the
// demo has connected on its own.
TEST_F(DemoMode, ConnectsAndEndsItsSimulator) {
  for (const QString meter : {"svan", "qlm5-usb"}) {
    const QString picture = home.filePath(meter + ".png");
    program.setArguments({"--demo", meter, "--grab", picture});
    program.start();
    ASSERT_TRUE(program.waitForFinished(kPatienceMs)) << meter.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(picture)) << meter.toStdString();
    EXPECT_TRUE(WaitFor([&] { return MarkedSimulators() == 0; })) << meter.toStdString();
  }
}

TEST_F(DemoMode, KilledProgramTakesItsSimulatorAlong) {
  program.setArguments({"--demo"});
  program.start();
  ASSERT_TRUE(WaitFor([&] { return MarkedSimulators() == 1; }));
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  ASSERT_TRUE(program.waitForFinished(kPatienceMs));
  EXPECT_TRUE(WaitFor([&] { return MarkedSimulators() == 0; }));
}

TEST_F(DemoMode, UnknownMeterIsRefused) {
  program.setArguments({"--demo", "qlm7"});
  program.start();
  ASSERT_TRUE(program.waitForFinished(kPatienceMs));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_EQ(MarkedSimulators(), 0);
}

}  // namespace
}  // namespace phonix
