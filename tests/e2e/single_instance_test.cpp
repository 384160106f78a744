// Two processes: the test listens as the running instance, the real program is started
// as the second one and must hand over its parameters and end. Several starts of
// the real program at the same moment leave exactly one of them running.

#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core_app.h"
#include "private_home.h"

namespace phonix {
namespace {

using phonix::test::CoreApp;

TEST(SingleInstance, EncodingKeepsEveryParameter) {
  const QStringList params = {"/dane/b.apm", QString::fromUtf8("/dane/ząb ż.apm"), ""};
  EXPECT_EQ(TSingleInstance::Decode(TSingleInstance::Encode(params)), params);
  EXPECT_EQ(TSingleInstance::Decode("a\r\nb"), QStringList({"a", "b"}));
}

QString PrivateRuntimeFolder(const QTemporaryDir& dir) {
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
  return dir.path();
}

TEST(SingleInstance, ASecondListenerLeavesTheRunningInstanceReachable) {
  CoreApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  PrivateRuntimeFolder(runtime);

  TSingleInstance first;
  ASSERT_TRUE(first.Listen());
  QSignalSpy received(&first, &TSingleInstance::ParametersReceived);
  TSingleInstance second;
  EXPECT_FALSE(second.Listen());
  EXPECT_EQ(second.Start({"/dane/a.apm"}), TSingleInstance::TRole::HandedOff);
  ASSERT_TRUE(received.wait(10000));
  EXPECT_EQ(received.first().first().toStringList(), QStringList({"/dane/a.apm"}));
}

// A live holder of the lock whose socket could not be made: the start does not
// wait for it for ever, and runs rather than end with nobody running its files.
TEST(SingleInstance, AStartWhoseLockHolderNeverListensRuns) {
  CoreApp();
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QLockFile holder(QDir(PrivateRuntimeFolder(runtime)).filePath("phonix-station.lock"));
  holder.setStaleLockTime(0);
  ASSERT_TRUE(holder.tryLock());

  TSingleInstance start;
  EXPECT_EQ(start.Start({"/dane/a.apm"}), TSingleInstance::TRole::Running);
}

// Listens as the running instance, starts the program in `folder` with the
// parameters and returns what the first instance received.
QStringList HandedOver(const QStringList& parameters, const QString& folder = {}) {
  CoreApp();
  QTemporaryDir runtime;
  EXPECT_TRUE(runtime.isValid());
  PrivateRuntimeFolder(runtime);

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

// The real program in a home and runtime folder of its own, started several times at once.
class SimultaneousStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreApp();
    ASSERT_TRUE(home.isValid());
    env = test::PrivateHome(home.path());
    env.insert("XDG_RUNTIME_DIR", PrivateRuntimeFolder(home));
  }
  void TearDown() override {
    for (const auto& start : starts) {
      start->kill();
      start->waitForFinished(5000);
    }
  }

  void StartTogether(int count) {
    starts.clear();
    for (int i = 0; i < count; ++i) {
      starts.push_back(std::make_unique<QProcess>());
      starts.back()->setProcessEnvironment(env);
      starts.back()->start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station");
    }
    for (const auto& start : starts) ASSERT_TRUE(start->waitForStarted(10000));
  }

  // Waits until at most one start runs; returns the ones still running.
  std::vector<QProcess*> Settle() {
    const QDeadlineTimer deadline(20000);
    std::vector<QProcess*> running;
    do {
      running.clear();
      for (const auto& start : starts) {
        start->waitForFinished(20);
        if (start->state() != QProcess::NotRunning) running.push_back(start.get());
      }
    } while (running.size() > 1 && !deadline.hasExpired());
    return running;
  }

  QTemporaryDir home;
  QProcessEnvironment env;
  std::vector<std::unique_ptr<QProcess>> starts;
};

// Every round after the first starts over the lock and socket of the instance
// killed at the end of the round before.
TEST_F(SimultaneousStarts, LeaveExactlyOneRunningEvenOverAKilledInstance) {
  constexpr int kRounds = 20;
  constexpr int kStarts = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {
      ASSERT_TRUE(QFile::exists(home.filePath("phonix-station.lock")));
    }
    StartTogether(kStarts);
    const std::vector<QProcess*> running = Settle();
    ASSERT_EQ(running.size(), 1u) << "starts still running";
    for (const auto& start : starts) {
      if (start.get() == running.front()) continue;
      EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(start->exitCode(), 0);
    }
    TSingleInstance later;
    EXPECT_TRUE(later.HandOff({})) << "the running instance does not listen";
    running.front()->kill();
    ASSERT_TRUE(running.front()->waitForFinished(5000));
  }
}

}  // namespace
}  // namespace phonix
