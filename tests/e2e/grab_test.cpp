// "phonix-station FILES --grab OUT.png" run as a script runs it: nobody answers
// its questions, so it must end on whatever files and folders it meets.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core_app.h"
#include "private_home.h"

namespace phonix {
namespace {

constexpr int kPatienceMs = 60000;

using phonix::test::CoreApp;

// The program in a home of its own, offscreen.
class GrabRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreApp();
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = test::PrivateHome(home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    program.setProcessEnvironment(env);
    program.setProgram(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-station");
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }

  QTemporaryDir home;
  QProcess program;
};

// The read error's retry box is declined: one question, then the picture.
TEST_F(GrabRun, UnreadableFileIsNotReadAgainAndAgain) {
  const QString damaged = home.filePath("uszkodzony.apm");
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Phonix Station DANE POMIAROWE ver. 4.2 \x10\x00\x00", 42);
  file.close();
  const QString picture = home.filePath("obraz.png");
  program.setArguments({damaged, "--page", "Dane obiektu", "--grab", picture});
  program.start();
  ASSERT_TRUE(program.waitForFinished(kPatienceMs)) << "still asking";
  const QString err = QString::fromUtf8(program.readAllStandardError());
  EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(err.count("Wystąpił błąd podczas odczytu pliku:\r\n" + damaged), 1)
      << err.toStdString();
  EXPECT_TRUE(QFile::exists(picture));
}

// A file size limit ("ulimit -f") makes the picture's write fail, as a full
// disk would: the program says so instead of being ended by the limit's signal.
TEST_F(GrabRun, FileSizeLimitFailsThePictureWithAMessage) {
  program.setChildProcessModifier([] {
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL);
  });
  const QString picture = home.filePath("obraz.png");
  program.setArguments({"--page", "Dane obiektu", "--grab", picture});
  program.start();
  ASSERT_TRUE(program.waitForFinished(kPatienceMs));
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(program.exitCode(), 1) << err;
  EXPECT_NE(err.find("Nie można zapisać obrazu: " + picture.toStdString()), std::string::npos)
      << err;
}

}  // namespace
}  // namespace phonix
