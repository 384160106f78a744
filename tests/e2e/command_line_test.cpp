// "phonix-station --help" and "--version" answer on the terminal and end: no
// window, nothing handed to a running instance; a wrong option ends with a
// message and the usual exit code.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "app/single_instance.h"
#include "core_app.h"
#include "private_home.h"

namespace phonix {
namespace {

using phonix::test::CoreApp;

// The program in a home and runtime folder of its own, beside a running
// instance that records what it is handed.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreApp();
    ASSERT_TRUE(home.isValid());
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QProcessEnvironment env = test::PrivateHome(home.path());
    program.setProcessEnvironment(env);
    program.setProgram(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station");
    // Made once the runtime folder is set: its lock file lives there.
    running = std::make_unique<TSingleInstance>();
    handed = std::make_unique<QSignalSpy>(running.get(), &TSingleInstance::ParametersReceived);
    ASSERT_TRUE(running->Listen());
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
  // Runs to its end while the running instance is served; false when it does not end.
  bool Run(const QStringList& arguments) {
    program.setArguments(arguments);
    program.start();
    if (!program.waitForStarted(10000)) return false;
    for (int i = 0; i < 300 && program.state() != QProcess::NotRunning; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      program.waitForFinished(50);
    }
    QCoreApplication::processEvents();
    out = QString::fromUtf8(program.readAllStandardOutput());
    err = QString::fromUtf8(program.readAllStandardError());
    return program.state() == QProcess::NotRunning;
  }

  QTemporaryDir home;
  QProcess program;
  std::unique_ptr<TSingleInstance> running;
  std::unique_ptr<QSignalSpy> handed;
  QString out;
  QString err;
};

// Without a display too: a terminal over ssh asks for the usage.
TEST_F(CommandLine, HelpNamesEveryStartParameterAndEnds) {
  QProcessEnvironment env = program.processEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    ASSERT_TRUE(Run({"/dane/a.apm", option})) << "the program did not end";
    EXPECT_EQ(program.exitCode(), 0);
    for (const char* word : {"--demo", "--page", "--grab", "--exit-after-start", "--version",
                             "kolbat", "pliki", "qlm5-usb"})
      EXPECT_TRUE(out.contains(QString::fromUtf8(word))) << word << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("Sposób użycia"))) << out.toStdString();
    EXPECT_EQ(handed->count(), 0) << "handed to the running instance";
  }
}

TEST_F(CommandLine, VersionPrintsTheProgramAndItsVersion) {
  ASSERT_TRUE(Run({"--version"}));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(out, "Phonix Station 4.2\n");
  EXPECT_EQ(handed->count(), 0);
}

TEST_F(CommandLine, AWrongParameterSaysSoAndEnds) {
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {{{"--pomoc"}, "Nieznana opcja"},
               {{"a.apm", "--grab"}, "Brak wartości"},
               {{"--demo", "qlm7"}, "Nieznany typ miernika"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ASSERT_TRUE(Run(c.arguments));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
    EXPECT_EQ(handed->count(), 0);
  }
}

// Files and the service word still go to the running instance, with the
// options the parser knows taken out.
TEST_F(CommandLine, FilesAndTheServiceWordAreStillHandedOver) {
  ASSERT_TRUE(Run({"/dane/b.apm", "kolbat", "/dane/a.apm"}));
  EXPECT_EQ(program.exitCode(), 0);
  ASSERT_TRUE(handed->count() == 1 || handed->wait(10000));
  EXPECT_EQ(handed->first().first().toStringList(),
            QStringList({"/dane/b.apm", "kolbat", "/dane/a.apm"}));
}

}  // namespace
}  // namespace phonix
