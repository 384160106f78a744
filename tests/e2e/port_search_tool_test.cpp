// phonix-tool finding the instruments' ports itself (--mplx auto,
// --meter-port auto) with the port search the device panel offers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <functional>

#include "sim_process.h"

namespace phonix {
namespace {

constexpr int kPatienceMs = 180000;  // generous: CI runs on two loaded cores

// A port that never stops talking and never answers: a GPS receiver's
// pseudo-terminal, fed by the test while the tool runs.
class TChatteringPort {
 public:
  TChatteringPort() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char* name = nullptr;
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
        (name = ::ptsname(master_))) {
      path = QString::fromLocal8Bit(name);
    }
  }
  ~TChatteringPort() {
    if (master_ >= 0) ::close(master_);
  }
  void Talk() {
    static const char kSentence[] =
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    [[maybe_unused]] const ssize_t n = ::write(master_, kSentence, sizeof kSentence - 1);
    char bytes[256];
    ssize_t got = 0;
    while ((got = ::read(master_, bytes, sizeof bytes)) > 0) heard.append(bytes, got);
  }

  QString path;
  QByteArray heard;  // what the port was sent

 private:
  int master_ = -1;
};

struct TToolRun {
  bool finished = false;
  int exitCode = -1;
  std::string err;
};

// Runs phonix-tool; `meanwhile` is called every 20 ms until it ends.
TToolRun RunTool(const QStringList& args, const std::function<void()>& meanwhile = nullptr) {
  QProcess tool;
  tool.start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-tool", args);
  const QDeadlineTimer patience(kPatienceMs);
  while (!tool.waitForFinished(20) && tool.state() != QProcess::NotRunning &&
         !patience.hasExpired()) {
    if (meanwhile) meanwhile();
  }
  TToolRun run;
  run.finished = tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit;
  run.exitCode = tool.exitCode();
  run.err = QString::fromUtf8(tool.readAllStandardError()).toStdString();
  if (!run.finished) tool.kill();
  return run;
}

class PortSearchToolTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureApplication(); }
  void TearDown() override { qunsetenv("PHONIX_SERIAL_PORTS"); }
};

TEST_F(PortSearchToolTest, FindsBothInstrumentsAmongTheListedPorts) {
  test::TSimProcess sim({"--meter", "qlm9", "--channels", "2", "--positions", "2", "--calibrator",
                         "all", "--fluctuation", "0"});
  ASSERT_TRUE(sim.Ready());
  TChatteringPort gps;
  ASSERT_FALSE(gps.path.isEmpty());
  // The GPS receiver is never taken for an instrument.
  qputenv("PHONIX_SERIAL_PORTS", (gps.path + ":" + sim.Ports()).toLocal8Bit());
  const TToolRun run =
      RunTool({"calibrate", "--check", "--mplx", "auto", "--meter", "qlm9", "--meter-port", "auto"},
              [&] { gps.Talk(); });
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(PortSearchToolTest, ASearchThatFindsNothingLeavesTheInstrumentsUnanswered) {
  TChatteringPort gps;
  ASSERT_FALSE(gps.path.isEmpty());
  qputenv("PHONIX_SERIAL_PORTS", gps.path.toLocal8Bit());
  const TToolRun run = RunTool({"calibrate", "--mplx", "auto", "--meter", "qlm9", "--meter-port",
                                gps.path, "--connect-timeout", "4"},
                               [&] { gps.Talk(); });
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("the instruments did not answer"), std::string::npos) << run.err;
  // It was searched: the multiplexer's probe went out.
  EXPECT_TRUE(gps.heard.contains(QByteArray::fromHex("680600020316")))
      << gps.heard.toHex().toStdString();
}

// Nobody stops it and the time to connect is far off: a chattering port and
// a silent one are both done with by their response deadline, and the search
// ends by itself with its message.
TEST_F(PortSearchToolTest, ASearchAmongPortsThatNeverAnswerEndsByItself) {
  TChatteringPort gps;
  TChatteringPort silent;
  ASSERT_FALSE(gps.path.isEmpty());
  ASSERT_FALSE(silent.path.isEmpty());
  qputenv("PHONIX_SERIAL_PORTS", (gps.path + ":" + silent.path).toLocal8Bit());
  const TToolRun run = RunTool({"calibrate", "--mplx", "auto", "--meter", "qlm9", "--meter-port",
                                silent.path, "--connect-timeout", "150"},
                               [&] { gps.Talk(); });
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("Phonix Station: Nie znaleziono dołączonego multipleksera."),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace phonix
