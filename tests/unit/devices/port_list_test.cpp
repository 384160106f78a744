#include "devices/links/port_list.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "devices/links/comm32px.h"
#include "link_test_support.h"

namespace phonix {
namespace {

TEST(PortList, SortsNumbersByValue) {
  EXPECT_EQ(SortPortNames({"COM10", "COM3", "COM1", "COM2"}),
            QStringList({"COM1", "COM2", "COM3", "COM10"}));
  EXPECT_EQ(SortPortNames({"ttyUSB0", "ttyS12", "ttyS2", "/dev/pts/11", "/dev/pts/4"}),
            QStringList({"/dev/pts/4", "/dev/pts/11", "ttyS2", "ttyS12", "ttyUSB0"}));
  EXPECT_TRUE(SortPortNames({}).isEmpty());
}

TEST(PortList, ListsExistingPathsOfTheEnvironmentOnceAndWarnsOnceAboutDuplicates) {
  test::TPseudoTerminal far;
  QTemporaryDir folder;
  ASSERT_TRUE(far.Valid() && folder.isValid());
  // Links with names of their own, so that no other test has warned about them.
  const QString first = folder.filePath("mplx");
  const QString second = folder.filePath("meter");
  ASSERT_TRUE(QFile::link(far.Path(), first) && QFile::link(far.Path(), second));
  qputenv("PHONIX_SERIAL_PORTS",
          (second + ":" + folder.filePath("gone") + ":" + first + "::" + second).toLocal8Bit());
  const QStringList names = ScanSerialPorts();
  qunsetenv("PHONIX_SERIAL_PORTS");

  EXPECT_EQ(names.count(first), 1);
  EXPECT_EQ(names.count(second), 1);
  EXPECT_FALSE(names.contains(folder.filePath("gone")));
  EXPECT_EQ(names, SortPortNames(names));
  EXPECT_FALSE(TakeDuplicateWarning(first));
  EXPECT_TRUE(TakeDuplicateWarning(second));
  EXPECT_FALSE(TakeDuplicateWarning(second));
}

TEST(PortList, PortsThatComeAndGoReachEveryLinkWithinTheNextChecks) {
  test::EnsureCoreApplication();
  TFakeClock clock;
  test::TPseudoTerminal far;
  QTemporaryDir folder;
  ASSERT_TRUE(far.Valid() && folder.isValid());
  const QString port = folder.filePath("adapter");
  qputenv("PHONIX_SERIAL_PORTS", port.toLocal8Bit());
  TComm32PX mplx;
  TComm32PX meter(nullptr, 1);
  int changes[2] = {0, 0};
  QObject::connect(&mplx, &TComm32PX::OnPortListChange, [&] { ++changes[0]; });
  QObject::connect(&meter, &TComm32PX::OnPortListChange, [&] { ++changes[1]; });
  ASSERT_FALSE(mplx.PortList().contains(port));

  // Plugged in: both lists gain it, each behind its own no-port name.
  ASSERT_TRUE(QFile::link(far.Path(), port));
  EXPECT_TRUE(test::WaitUntil(
      [&] { return mplx.PortList().contains(port) && meter.PortList().contains(port); }));
  EXPECT_EQ(mplx.PortList().front(), "żaden");
  EXPECT_EQ(meter.PortList().front(), "none");
  EXPECT_EQ(changes[0], 1);
  EXPECT_EQ(changes[1], 1);

  // Pulled out while in use: the link closes with "port not found".
  mplx.SetCOMPort(port);
  ASSERT_TRUE(mplx.PortOpen());
  ASSERT_TRUE(QFile::remove(port));
  EXPECT_TRUE(test::WaitUntil(
      [&] { return !mplx.PortList().contains(port) && !meter.PortList().contains(port); }));
  EXPECT_FALSE(mplx.PortOpen());
  EXPECT_EQ(mplx.LastStatus(), lsPortNotFound);
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(changes[1], 2);
  qunsetenv("PHONIX_SERIAL_PORTS");
}

// The reading made ahead at the program's start serves the first link; a
// port that came between that reading and the link, and one that goes
// later, show as with any reading.
TEST(PortList, AReadingMadeAheadServesTheFirstLinkAndChangesSinceShowNext) {
  test::EnsureCoreApplication();
  TFakeClock clock;
  test::TPseudoTerminal far;
  QTemporaryDir folder;
  ASSERT_TRUE(far.Valid() && folder.isValid());
  const QString port = folder.filePath("early");
  qputenv("PHONIX_SERIAL_PORTS", port.toLocal8Bit());
  PrefetchSerialPorts();
  ASSERT_TRUE(QFile::link(far.Path(), port));
  {
    TComm32PX mplx;
    EXPECT_EQ(mplx.PortList().mid(1), ScanSerialPorts());
    EXPECT_TRUE(mplx.PortList().contains(port));
    ASSERT_TRUE(QFile::remove(port));
    EXPECT_TRUE(test::WaitUntil([&] { return !mplx.PortList().contains(port); }));
  }
  qunsetenv("PHONIX_SERIAL_PORTS");
}

TEST(PortList, LocationOfAListedName) {
  EXPECT_EQ(PortLocation("ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(PortLocation("/dev/pts/3"), "/dev/pts/3");
}

}  // namespace
}  // namespace phonix
