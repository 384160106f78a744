/*
 * Checks how USB meters are found, named, chosen, opened and shared between links. The first tests
 * feed plain values to the functions that match names, compute locations, filter nodes and time
 * retries. The later ones build a fake sysfs tree whose devices lead to pseudo-terminals, so that
 * a real link object can list a meter, open it and exchange data with the test. Links tell each
 * other about taken and released meters by announcements, and a lock file shows which process
 * holds a port. As lists and statuses change through events, these tests wait for a condition
 * instead of checking at once.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

#include "devices/bus/device_model.h"
#include "devices/links/link_bytes.h"
#include "devices/links/link_status.h"
#include "devices/links/port_announcement.h"
#include "devices/links/qlm5_usb_bus.h"
#include "devices/links/usb_devices.h"
#include "link_test_support.h"
#include "usb_sysfs.h"

namespace phonix {
namespace {

using sim::TFakeUsbDevice;

TEST(UsbDevices, DescriptionMatchesTheExpectedNames) {
  struct TCase {
    const char* description;
    const char* expected;
    bool matches;
  };
  // The name may be followed by a space and two numbers with a slash between them, but by nothing
  // else. A bar separates alternative names, and upper and lower case differ.
  const TCase cases[] = {
      {"QLM-5", "QLM-5", true},
      {"QLM-5 1/2", "QLM-5", true},
      {"QLM-5 12/34", "QLM-5", true},
      {"QLM-5X", "QLM-5", false},
      {"QLM-5 1/", "QLM-5", false},
      {"QLM-5 A/2", "QLM-5", false},
      {"QLM-9", "QLM-5|QLM-9", true},
      {"qlm-5", "QLM-5", false},
      {"FT232R USB UART", "QLM-5", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(UsbNameMatches(c.description, c.expected), c.matches) << c.description;
}

TEST(UsbDevices, LocationFromBusAndPortChain) {
  struct TCase {
    int bus;
    const char* chain;
    int interfaceNumber;
    quint32 location;
  };
  // The bus fills the top byte, each port takes one hex digit, and the lowest digit is the
  // interface: bus 3 with ports 1.4.2 gives 0x03001420. Ports above 15 do not fit a digit and six
  // ports do not fit the word, so these give 0, as do bus 0, an empty chain and a port that is not
  // a number.
  const TCase cases[] = {
      {1, "2", 0, 0x01000020},
      {3, "1.4.2", 0, 0x03001420},
      {3, "1.4.2", 1, 0x03001421},
      {2, "1.4", 0, 0x02000140},
      {255, "15", 0, 0xFF0000F0},
      {0, "1", 0, 0},
      {1, "", 0, 0},
      {1, "1.16", 0, 0},
      {1, "1.x", 0, 0},
      {1, "1.1.1.1.1.1", 0, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(UsbLocation(c.bus, c.chain, c.interfaceNumber), c.location)
        << c.bus << " " << c.chain;
}

TEST(UsbDevices, ChipTypeFromRelease) {
  // A release that is not recognised and -1 both give the unknown type instead of a nearest guess.
  const std::pair<int, int> cases[] = {{0x0400, FT_DEVICE_232BM},    {0x0200, FT_DEVICE_232AM},
                                       {0x0600, FT_DEVICE_232R},     {0x0700, FT_DEVICE_2232H},
                                       {0x1000, FT_DEVICE_X_SERIES}, {0x0123, FT_DEVICE_UNKNOWN},
                                       {-1, FT_DEVICE_UNKNOWN}};
  for (const auto& [release, type] : cases) EXPECT_EQ(FtdiDeviceType(release), type) << release;
}

TEST(UsbDevices, EntriesAndTheirParts) {
  // The serial of one node and the description of the other end in a space, which must not reach
  // the entry text. The second node also has the lower location, to show the sorting.
  TUsbNode a{0x01000020, FT_DEVICE_232R, "QLM-5", "A1 ", "/dev/ttyUSB0", false};
  TUsbNode b{0x01000010, FT_DEVICE_232R, "QLM-5 ", "", "/dev/ttyUSB1", false};
  EXPECT_EQ(UsbEntryText(a), "16777248=QLM-5 A1");
  EXPECT_EQ(UsbEntryText(b), "16777232=QLM-5");
  // Entries are ordered by location, not by the order of the nodes, and the entry for no device
  // comes first with location 0. The last argument selects the language of its text.
  const QStringList entries = UsbDeviceEntries({a, b}, 0);
  EXPECT_EQ(entries, QStringList({"0=żaden", "16777232=QLM-5", "16777248=QLM-5 A1"}));
  EXPECT_EQ(UsbDeviceEntries({}, 1), QStringList({"0=none"}));
  EXPECT_EQ(UsbEntryLocation(entries[2]), 0x01000020u);
  EXPECT_EQ(UsbEntryName(entries[2]), "QLM-5 A1");
  // Text without a number before the equals sign gives location 0, the value of the entry for no
  // device.
  EXPECT_EQ(UsbEntryLocation("x=QLM-5"), 0u);
  EXPECT_EQ(UsbIndexOfLocation(entries, 0x01000020), 2);
  // A location that is not listed falls back to index 0, the entry for no device. Only an empty
  // list gives -1, as it has not even that entry.
  EXPECT_EQ(UsbIndexOfLocation(entries, 0x01000030), 0);
  EXPECT_EQ(UsbIndexOfLocation({}, 0x01000020), -1);
}

TEST(UsbDevices, EnumerationKeepsMatchingFreeDevicesOnce) {
  const TUsbNode qlm{0x01000020, 5, "QLM-5", "A", "/dev/ttyUSB0", false};
  const TUsbNode other{0x01000030, 5, "FT232R USB UART", "B", "/dev/ttyUSB1", false};
  const TUsbNode held{0x01000040, 5, "QLM-5", "C", "/dev/ttyUSB2", true};
  const TUsbNode unknown{0, 3, "", "", "/dev/ttyUSB3", false};
  const TUsbNode unknownHeld{0, 3, "", "", "/dev/ttyUSB4", true};
  struct TCase {
    const char* name;
    std::vector<TUsbNode> nodes;
    QString expected;
    bool filtering;
    quint32 chosen;
    std::vector<quint32> accepted;
    int busy;
    int proposed;
  };
  // A held node is left out and counted as busy, unless it is at the location already chosen here
  // or filtering is off. A node without description or location also counts as busy, and if it is
  // held as well, a delay of 3000 is proposed before the next try. The same node given twice is
  // accepted once.
  const TCase cases[] = {
      {"match only", {qlm, other}, "QLM-5", true, 0, {qlm.location}, 0, 0},
      {"no filter", {qlm, other}, "QLM-5", false, 0, {qlm.location, other.location}, 0, 0},
      {"held by another", {qlm, held}, "QLM-5", true, 0, {qlm.location}, 1, 0},
      {"held by us",
       {qlm, held},
       "QLM-5",
       true,
       held.location,
       {qlm.location, held.location},
       0,
       0},
      {"held, no filter", {held}, "", true, 0, {held.location}, 0, 0},
      {"undescribable", {unknown, qlm}, "QLM-5", true, 0, {qlm.location}, 1, 0},
      {"undescribable held", {unknownHeld}, "QLM-5", true, 0, {}, 1, 3000},
      {"listed once", {qlm, qlm}, "QLM-5", true, 0, {qlm.location}, 0, 0},
  };
  for (const TCase& c : cases) {
    // An empty expected name turns filtering off, which is why the held node in the case without a
    // name is accepted.
    const TUsbScan scan =
        FilterUsbNodes(c.nodes, c.expected, c.filtering && !c.expected.isEmpty(), c.chosen);
    std::vector<quint32> locations;
    for (const TUsbNode& n : scan.accepted) locations.push_back(n.location);
    EXPECT_EQ(locations, c.accepted) << c.name;
    EXPECT_EQ(scan.busy, c.busy) << c.name;
    EXPECT_EQ(scan.proposedDelay, c.proposed) << c.name;
  }
}

TEST(UsbDevices, AlikeMetersAreShownByTheirPlaceAndChosenByLocation) {
  // 16777264 is 0x01000030, bus 1 port 3, and 50336801 is 0x03001421, which has a non-zero
  // interface digit.
  const QStringList entries{"żaden", "16777248=QLM-5", "16777264=QLM-5", "50336801=QLM-5 B2"};
  // The place is added only where two entries would otherwise read the same; the meter with a
  // serial keeps its plain name.
  EXPECT_EQ(UsbChoiceTexts(entries),
            QStringList({"żaden", "QLM-5 (USB 1-2)", "QLM-5 (USB 1-3)", "QLM-5 B2"}));
  EXPECT_EQ(UsbPlaceText(0x03001420), "3-1.4.2");
  EXPECT_EQ(UsbPlaceText(0x03001421), "3-1.4.2:1");
  struct TCase {
    const char* choice;
    int index;
  };
  // A number before the equals sign decides alone: 99 finds no device although its name matches
  // others. Text without a number is compared with the shown texts and then with the bare names,
  // and anything not found gives 0.
  const TCase cases[] = {
      {"16777264=QLM-5", 2},      // the entry, as the settings keep it
      {"16777264=QLM-5 old", 2},  // the same place, whatever it was called then
      {"QLM-5 (USB 1-3)", 2},     // what the selector shows
      {"QLM-5", 1},               // a bare description: the first of its name
      {"QLM-5 B2", 3},
      {"99=QLM-5", 0},  // a place where nothing is now
      {"QLM-9", 0},
      {"żaden", 0},
      {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(UsbIndexOfChoice(entries, c.choice), c.index) << c.choice;
}

TEST(UsbDevices, RetrySchedule) {
  struct TCase {
    int retry;
    int proposed;
    qint64 enumeration;
    qint64 sinceFirst;
    int delay;
  };
  // Early retries wait twice the enumeration time, at least 1000 and at most 3000, so 800 gives
  // 1600; a larger proposed delay wins. From retry 20 on the elapsed time counts: 30 000 still
  // gives 3000, 30 001 gives 10000 and 60 001 gives 30000. Retry 19 stays at 3000 even after 99
  // 000.
  const TCase cases[] = {
      {1, 3000, 5, 0, 3000},          {1, 0, 5, 0, 1000},
      {1, 0, 800, 0, 1600},           {19, 0, 2500, 0, 3000},
      {19, 3000, 2500, 99'000, 3000}, {20, 0, 5, 30'000, 3000},
      {20, 0, 5, 30'001, 10000},      {25, 3000, 5, 60'000, 10000},
      {25, 0, 5, 60'001, 30000},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(UsbRetryDelay(c.retry, c.proposed, c.enumeration, c.sinceFirst), c.delay) << c.retry;
}

TEST(UsbDevices, ChangeAnnouncementsRoundTripAndRefuseGarbage) {
  // Holds the expected names, then the location, type and name before the change, and then the
  // same three after it. Here a link goes from no device to a meter.
  const TUsbChange change{"QLM-5|QLM-9", 0, 0, "żaden", 0x01000020, 5, "QLM-5 SIM1"};
  const QString text = UsbChangeText(change);
  EXPECT_TRUE(IsUsbChangeText(text));
  EXPECT_EQ(ParseUsbChange(text), change);
  EXPECT_FALSE(IsUsbChangeText("/dev/ttyS0"));
  QString damaged = text;
  // Puts a letter that is no hex digit into the text after a field separator. A damaged number
  // must make the whole text fail, not yield a wrong location.
  damaged[damaged.indexOf(QChar(0x1f), 4) + 3] = QLatin1Char('g');
  EXPECT_FALSE(ParseUsbChange(damaged));
  EXPECT_FALSE(ParseUsbChange(text.left(text.size() - 20)));
  // With filtering on, a change matters only to links that expect one of its names; with filtering
  // off it matters to all.
  EXPECT_TRUE(UsbChangeConcerns(change, "QLM-5", true));
  EXPECT_FALSE(UsbChangeConcerns(change, "SV 912", true));
  EXPECT_TRUE(UsbChangeConcerns(change, "SV 912", false));
}

// A fake sysfs tree the links of the test read.
class UsbTreeTest : public test::TLinkTest {
 protected:
  // The variable is set before a test creates its first link, so that each link reads the fake
  // tree and not the devices of the machine.
  void SetUp() override {
    test::TLinkTest::SetUp();
    ASSERT_TRUE(tree_.isValid());
    qputenv("PHONIX_SYSFS_ROOT", tree_.path().toLocal8Bit());
  }
  // Takes the variable back, as it would otherwise outlive the test and point later ones at a
  // folder that is deleted with the fixture.
  void TearDown() override {
    qunsetenv("PHONIX_SYSFS_ROOT");
    test::TLinkTest::TearDown();
  }
  // A failed assertion here leaves only this helper, not the test that called it, but the test is
  // still marked as failed.
  void Plug(const TFakeUsbDevice& device) {
    QString error;
    ASSERT_TRUE(sim::AddFakeUsbDevice(tree_.path(), device, &error)) << qPrintable(error);
  }
  void Unplug(const TFakeUsbDevice& device) { sim::RemoveFakeUsbDevice(tree_.path(), device); }
  // The device path is the terminal whose other end the test holds, so opening this meter connects
  // the link to the test. The fields not set here keep their defaults, and tests change them to
  // get another bus, vendor or product.
  TFakeUsbDevice Meter(const QString& tty, const QString& chain, const QString& serial) {
    TFakeUsbDevice d;
    d.ttyName = tty;
    d.device = far_.Path();
    d.portChain = chain;
    d.serial = serial;
    return d;
  }

  QTemporaryDir tree_;
};

TEST_F(UsbTreeTest, TreeListsFtdiDevicesWithTheirPlace) {
  TFakeUsbDevice first = Meter("ttyUSB0", "1.4", "A1");
  TFakeUsbDevice second = Meter("ttyUSB1", "2", "B2");
  second.bus = 3;
  TFakeUsbDevice stranger = Meter("ttyUSB2", "3", "C3");
  // This device has another vendor, so only three of the four plugged devices are listed.
  stranger.vendor = "067b";
  TFakeUsbDevice uart = Meter("ttyUSB3", "5", "D4");
  uart.product = "FT232R USB UART";
  uart.bcdDevice = "1000";
  for (const auto& d : {first, second, stranger, uart}) Plug(d);

  const std::vector<TUsbNode> nodes = ReadUsbNodes(tree_.path());
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0], (TUsbNode{0x01000140, FT_DEVICE_232R, "QLM-5", "A1", far_.Path(), false}));
  // Bus 3 and port 2 show that the bus of the device, not its place in the list, makes the top
  // byte.
  EXPECT_EQ(nodes[1].location, 0x03000020u);
  EXPECT_EQ(nodes[2].type, FT_DEVICE_X_SERIES);
  EXPECT_EQ(nodes[2].description, "FT232R USB UART");

  // The same meter in another socket is another location.
  Unplug(first);
  Plug(Meter("ttyUSB0", "1.3", "A1"));
  EXPECT_EQ(ReadUsbNodes(tree_.path())[0].location, 0x01000130u);
}

TEST_F(UsbTreeTest, LinkListsChoosesAndOpensTheMeter) {
  Plug(Meter("ttyUSB0", "2", "A1"));
  TFakeUsbDevice uart = Meter("ttyUSB1", "3", "B2");
  uart.product = "FT232R USB UART";
  Plug(uart);
  TQlm5USBBUS link(nullptr, 0);
  EXPECT_EQ(link.MaxRespTime(), 1000u);
  EXPECT_EQ(link.BaudRate(), br115200);
  link.SetDevNameExpected(QString::fromStdString(DeviceModelName(devQlm5).name));
  // The second device is present but does not bear the expected name, so it stays out of the list.
  EXPECT_EQ(link.DeviceList(), QStringList({"żaden", "16777248=QLM-5 A1"}));
  EXPECT_EQ(link.GetDeviceNames(), QStringList({"żaden", "QLM-5 A1"}));
  link.SetServiceMode(true);
  // Service mode drops the name filter, so the entry for no device is followed by both plugged
  // devices.
  EXPECT_EQ(link.DeviceList().size(), 3);
  link.SetServiceMode(false);

  test::TLinkRecorder seen(link);
  int deviceChanges = 0;
  QObject::connect(&link, &TQlm5USBBUS::OnDeviceChange, [&] { ++deviceChanges; });
  // 125000 bit/s, which only the USB link offers, is taken by the terminal.
  link.SetBaudRate(br125000);
  // Index 0 is the entry for no device, so the meter is 1. Choosing it also opens the port,
  // without a separate call.
  link.SetDeviceIndex(1);
  ASSERT_TRUE(link.PortOpen());
  EXPECT_EQ(link.DeviceIndex(), 1);
  EXPECT_EQ(link.ChosenLocation(), 0x01000020u);
  EXPECT_EQ(link.ChosenDeviceType(), FT_DEVICE_232R);
  EXPECT_EQ(link.ChosenDeviceName(), "QLM-5 A1");
  EXPECT_EQ(deviceChanges, 1);
  EXPECT_EQ(seen.Codes().back(), lsConnected);

  // Requests go out and every written block is reported.
  std::vector<QByteArray> written;
  QObject::connect(&link, &TQlm5USBBUS::OnWriteDev,
                   [&](const TReceive& b) { written.push_back(b.Buf); });
  ASSERT_TRUE(link.SendData("abc"));
  EXPECT_EQ(far_.ReadAtLeast(3), "abc");
  // The write is reported through the event loop, possibly after the bytes have reached the other
  // end, so the report has to be waited for.
  ASSERT_TRUE(test::WaitUntil([&] { return !written.empty(); }));
  EXPECT_EQ(written.front(), "abc");

  // Choosing the same device again changes nothing.
  link.SetDeviceIndex(1);
  EXPECT_EQ(deviceChanges, 1);
  // Choosing the entry for no device closes the port and counts as the second change.
  link.SetDeviceIndex(0);
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(link.ChosenDeviceName(), "żaden");
  EXPECT_EQ(deviceChanges, 2);
}

TEST_F(UsbTreeTest, ResponseDeadlineIsFixedByFrameTimeOut) {
  Plug(Meter("ttyUSB0", "2", "A1"));
  TQlm5USBBUS link(nullptr, 0);
  link.SetDevNameExpected("QLM-5");
  test::TLinkRecorder seen(link);
  link.SetFrameTimeOut(150);
  link.SetDeviceIndex(1);
  ASSERT_TRUE(link.PortOpen());
  // Opening has already reported a connected status. It must go, or the wait below would end on it
  // at once.
  seen.statuses.clear();
  // The times of the statuses are taken from this clock, so it starts right before the request,
  // which the other end leaves unanswered.
  seen.clock.restart();
  ASSERT_TRUE(link.SendData("?"));
  ASSERT_TRUE(test::WaitUntil([&] { return !seen.statuses.empty(); }));
  EXPECT_EQ(seen.statuses.front().code, lsNoResponse);
  // Well before the 2 s and more that the line would give it.
  EXPECT_LT(seen.statuses.front().at, 1500);
  // The port error has its own USB wording in both languages, while the busy status uses the text
  // shared with other links.
  EXPECT_EQ(UsbLinkStatusText(lsPortError, 0), "Błąd portu USB");
  EXPECT_EQ(UsbLinkStatusText(lsPortError, 1), "Port USB error");
  EXPECT_EQ(UsbLinkStatusText(lsBusy, 0), LinkStatusText(lsBusy, 0));
}

TEST_F(UsbTreeTest, MeterPulledWhileOpenLeavesTheListAndTheChoice) {
  const TFakeUsbDevice meter = Meter("ttyUSB0", "2", "A1");
  Plug(meter);
  TQlm5USBBUS link(nullptr, 0);
  link.SetDevNameExpected("QLM-5");
  link.SetDeviceIndex(1);
  ASSERT_TRUE(link.PortOpen());
  int listChanges = 0;
  QObject::connect(&link, &TQlm5USBBUS::OnDeviceListChange, [&] { ++listChanges; });
  // The node leaves the tree before the line breaks, so a scan set off by the broken line no
  // longer finds the meter. Closing the master end then acts as the pulled cable.
  Unplug(meter);
  far_.CloseMaster();
  // One entry left means only the one for no device, and the choice must have fallen back to it by
  // itself.
  ASSERT_TRUE(
      test::WaitUntil([&] { return link.DeviceIndex() == 0 && link.DeviceList().size() == 1; }));
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(link.ChosenLocation(), 0u);
  EXPECT_GE(listChanges, 1);
}

// An instance that took the meter and was then killed (or ended by Ctrl+C
// without its handler) never tells the release; its lock stays behind with a
// process that is gone.
TEST_F(UsbTreeTest, MeterOfAnInstanceThatDiedIsListedAgainAtTheNextRetry) {
  Plug(Meter("ttyUSB0", "2", "A1"));
  // The lock name is the path without /dev/ and with underscores for the slashes, so /dev/pts/3
  // gives LCK..pts_3.
  const QString lockPath = "/tmp/LCK.." + far_.Path().mid(5).replace('/', '_');
  for (const bool holderDies : {true, false}) {
    TQlm5USBBUS link(nullptr, 0);
    link.SetDevNameExpected("QLM-5");
    ASSERT_EQ(link.DeviceList().size(), 2);
    // The holder opens the meter, which leaves its lock in one of the folders
    // the serial port library uses, and tells the others.
    QProcess holder;
    // A sleeping process supplies a real process number that stays alive until the test kills it.
    holder.start("sleep", {"60"});
    ASSERT_TRUE(holder.waitForStarted());
    const qint64 pid = holder.processId();
    {
      // The inner block closes the file, so the text is on disk before the holder is looked up.
      // Its lines are the process number, a program name and the host name.
      QFile lock(lockPath);
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
      lock.write(QByteArray::number(pid) + "\nphonix-tool\n" +
                 QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_EQ(SerialLockHolder(far_.Path()), pid);
    // The sender name carries the number of the holder, so the link takes the message as coming
    // from another instance and drops the meter from its list.
    TPortAnnouncer::Instance()->Announce(
        UsbChangeText({"QLM-5", 0, 0, "żaden", 0x01000020, FT_DEVICE_232R, "QLM-5 A1"}),
        QString("%1/1").arg(pid));
    ASSERT_TRUE(test::WaitUntil([&] { return link.DeviceList().size() == 1; }));

    if (holderDies) {
      holder.kill();
      // Waiting also collects the ended child; until then its process number would still exist and
      // the lock would seem to be held.
      holder.waitForFinished();
      EXPECT_EQ(SerialLockHolder(far_.Path()), 0);
      // No release is announced and the lock file is still there, so only a retry that finds the
      // holder gone can bring the meter back.
      EXPECT_TRUE(test::WaitUntil([&] { return link.DeviceList().size() == 2; }));
    } else {
      // A retry comes and goes; the live holder keeps the meter.
      ASSERT_TRUE(test::WaitUntil([&] { return link.RetryDelay() > 0; }));
      // Runs events for the whole delay and half a second more, so the retry has taken place
      // before the list is checked.
      test::RunEvents(link.RetryDelay() + 500);
      EXPECT_EQ(link.DeviceList().size(), 1);
      holder.kill();
      holder.waitForFinished();
    }
    // Removed in both rounds, so that the next one and later tests do not start with an old lock
    // on this path.
    QFile::remove(lockPath);
  }
}

TEST_F(UsbTreeTest, TwoLinksShareMetersByAnnouncements) {
  test::TPseudoTerminal second;
  Plug(Meter("ttyUSB0", "2", "A1"));
  TFakeUsbDevice other = Meter("ttyUSB1", "3", "B2");
  // Each meter needs a terminal of its own, since a taken port is recognised by its path.
  other.device = second.Path();
  Plug(other);
  // Held by pointer so that it can be destroyed while the other link is still alive.
  auto one = std::make_unique<TQlm5USBBUS>(nullptr, 0);
  TQlm5USBBUS two(nullptr, 0);
  one->SetDevNameExpected("QLM-5");
  two.SetDevNameExpected("QLM-5");
  ASSERT_EQ(two.DeviceList().size(), 3);

  one->SetDeviceIndex(1);
  ASSERT_TRUE(one->PortOpen());
  // The other link learns of the taken meter through events and keeps only the free one, while the
  // owner still lists both.
  ASSERT_TRUE(test::WaitUntil([&] { return two.DeviceList().size() == 2; }));
  EXPECT_EQ(two.GetDeviceNames(), QStringList({"żaden", "QLM-5 B2"}));
  EXPECT_EQ(one->DeviceList().size(), 3);

  // Taking the other meter instead releases the first.
  one->SetDeviceIndex(2);
  // Two things must have arrived here, the release of the first meter and the taking of the
  // second, so the names are compared and not just the size of the list.
  ASSERT_TRUE(test::WaitUntil([&] {
    return two.GetDeviceNames() == QStringList({"żaden", "QLM-5 A1"});
  }));
  // A link that ends releases its meter.
  one.reset();
  // Three entries again: the one for no device and both meters, which shows that destroying a link
  // announces the release.
  ASSERT_TRUE(test::WaitUntil([&] { return two.DeviceList().size() == 3; }));
}

}  // namespace
}  // namespace phonix
