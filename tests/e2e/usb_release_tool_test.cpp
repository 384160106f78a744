// phonix-tool holding the simulator's QLM-5 on USB ends by a signal while it
// measures: the program's window (here a USB link of the test) must list the
// meter again. SIGINT and SIGTERM are caught and the release is told at once;
// after SIGKILL the lock the tool left behind belongs to a process that is
// gone, and the next retry of the device list finds the meter free.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "devices/links/qlm5_usb_bus.h"
#include "devices/wait/event_wait.h"
#include "sim_process.h"

namespace phonix {
namespace {

constexpr int kPatienceMs = 60000;  // generous: CI runs on two loaded cores

class UsbReleaseToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_TRUE(dir.isValid());
    // The tool reads the user's new-object defaults: a home of the test's own.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(".config").toUtf8());
    qputenv("PHONIX_SYSFS_ROOT", dir.filePath("sys").toUtf8());
  }
  void TearDown() override { qunsetenv("PHONIX_SYSFS_ROOT"); }

  QTemporaryDir dir;
};

TEST_F(UsbReleaseToolTest, MeterHeldByAToolThatEndsBySignalIsListedAgain) {
  struct TCase {
    int signal;
    bool caught;
  };
  const TCase cases[] = {{SIGINT, true}, {SIGTERM, true}, {SIGKILL, false}};
  for (const TCase& c : cases) {
    test::TSimProcess sim({"--meter", "qlm5", "--usb-sysfs", dir.filePath("sys"), "--time-scale",
                           "8", "--positions", "4"});
    ASSERT_TRUE(sim.Ready());
    TQlm5USBBUS window(nullptr, 0);
    window.SetDevNameExpected("QLM-5");
    ASSERT_TRUE(EventWait(kPatienceMs, [&] { return window.DeviceList().size() == 2; }));

    QProcess tool;
    tool.start(qEnvironmentVariable("PHONIX_BIN_DIR") + "/phonix-tool",
               {"measure", dir.filePath("held.apm"), "--mplx", sim.mplx, "--meter", "qlm5-usb",
                "--meter-port", "auto", "--time-scale", "8", "--positions", "4", "--time", "60"});
    // Taken by the tool: the window no longer lists it.
    ASSERT_TRUE(EventWait(kPatienceMs, [&] { return window.DeviceList().size() == 1; }))
        << c.signal << tool.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(tool.processId()), c.signal);
    ASSERT_TRUE(EventWait(kPatienceMs, [&] { return tool.state() == QProcess::NotRunning; }));
    const std::string err = tool.readAllStandardError().toStdString();
    if (c.caught) {
      EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << c.signal;
      EXPECT_EQ(tool.exitCode(), 128 + c.signal) << c.signal;
      EXPECT_NE(err.find("the instruments are released"), std::string::npos) << err;
    }
    EXPECT_TRUE(EventWait(kPatienceMs, [&] { return window.DeviceList().size() == 2; }))
        << c.signal;
  }
}

}  // namespace
}  // namespace phonix
