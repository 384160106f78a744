/*
 * Drives TComm32PX over a pseudo-terminal whose far end, far_, plays the connected device. A test
 * opens the port, writes or reads at the far end and lets the event loop run, because blocks,
 * queued requests and missing answers are reported through it. A TLinkRecorder keeps the statuses
 * and blocks that arrive after opening. Times are real milliseconds, so the pauses are chosen well
 * to one side of the limit they test. Two tests answer the message boxes from a script, and one of
 * them also takes away the process's rights to the device.
 */
#include "devices/links/comm32px.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "link_test_support.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

using Comm32PXTest = test::TLinkTest;

TEST_F(Comm32PXTest, ChoosesPortsByName) {
  TComm32PX link;
  int portChanges = 0;
  QObject::connect(&link, &TComm32PX::OnPortChange, [&] { ++portChanges; });
  // The entry for no port heads the list, so index 0 means that nothing is chosen.
  ASSERT_EQ(link.PortList().front(), QStringLiteral("żaden"));
  ASSERT_TRUE(link.PortList().contains(far_.Path()));

  link.SetCOMPort(far_.Path());
  EXPECT_TRUE(link.PortOpen());
  EXPECT_EQ(link.LastStatus(), lsConnected);
  EXPECT_EQ(link.PortList().at(link.PortIndex()), far_.Path());
  EXPECT_EQ(portChanges, 1);

  // All three spellings lead to the list's own entry. The last one differs from it in the case of
  // a non-ASCII letter too, which a plain ASCII comparison would miss.
  for (const char* none : {"0", "none", "ŻADEN"}) {
    // Opened again in each round, so that there is a port to close.
    link.SetCOMPort(far_.Path());
    link.SetCOMPort(QString::fromUtf8(none));
    EXPECT_EQ(link.COMPort(), QStringLiteral("żaden")) << none;
    EXPECT_EQ(link.PortIndex(), 0);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.LastStatus(), lsDisconnected);
  }

  link.SetCOMPort(far_.Path());
  // An unknown name does not leave the old port open: the link closes it, goes back to entry 0 and
  // says why in the status.
  link.SetCOMPort("/dev/pts/not-listed");
  EXPECT_EQ(link.PortIndex(), 0);
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(link.LastStatus(), lsPortNotFound);

  // The second argument chooses the language of the list and the status texts; 1 is English, and
  // the link above got Polish by default.
  TComm32PX english(nullptr, 1);
  QString lastText;
  QObject::connect(&english, &TComm32PX::OnCOMStatus,
                   [&](const TStatus& status) { lastText = status.txt; });
  english.SetCOMPort("0");
  EXPECT_EQ(english.COMPort(), "none");
  EXPECT_EQ(english.PortList().front(), "none");
  EXPECT_EQ(lastText, "Disconnected");
  english.SetCOMPort("/dev/pts/not-listed");
  EXPECT_EQ(lastText, "Port not found");
}

TEST_F(Comm32PXTest, PiecesCloserThanTimeOutMakeOneBlockFartherApartTwo) {
  TComm32PX link;
  // Ten times the 50 ms pause below, so a slow machine does not split the first block by accident.
  link.SetTimeOut(500);
  test::TLinkRecorder seen(link);
  Open(link, seen);

  far_.Write("abc");
  test::RunEvents(50);
  far_.Write("def");
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 1; }));

  // Written only after the previous block was delivered, which puts the gap beyond TimeOut without
  // a fixed pause.
  far_.Write("gh");
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 2; }));
  far_.Write("ij");
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 3; }));
  EXPECT_EQ(seen.blocks, (std::vector<QByteArray>{"abcdef", "gh", "ij"}));
  // Each delivered block reports lsConnected once, so three blocks give three statuses.
  EXPECT_EQ(seen.Codes(), (std::vector<int>{lsConnected, lsConnected, lsConnected}));
}

TEST_F(Comm32PXTest, LongBurstIsCutIntoBlocksThatFitTheBuffer) {
  TComm32PX link;
  // 300 bytes need at least five blocks of 64. How many really come depends on timing, so only the
  // joined bytes and the largest size are checked.
  link.SetSizeBufRXD(64);
  test::TLinkRecorder seen(link);
  Open(link, seen);
  QByteArray burst;
  // The letters repeat every 26 bytes, which does not divide 64, so full blocks lost or swapped
  // would change the joined text.
  for (int i = 0; i < 300; ++i) burst.append(static_cast<char>('a' + i % 26));

  far_.Write(burst);
  QByteArray joined;
  ASSERT_TRUE(test::WaitUntil([&] {
    joined.clear();
    for (const QByteArray& block : seen.blocks) joined += block;
    return joined.size() >= burst.size();
  }));
  EXPECT_EQ(joined, burst);
  for (const QByteArray& block : seen.blocks) EXPECT_LE(block.size(), 64);
}

TEST_F(Comm32PXTest, HeldBlocksWaitForTheLastRelease) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  // Holds are counted: after two of them the first release must not deliver anything.
  link.HoldDelivery();
  link.HoldDelivery();
  far_.Write("xy");
  // Much longer than TimeOut, so the block is complete and kept back by the hold, not still being
  // gathered.
  test::RunEvents(300);
  link.ReleaseDelivery();
  test::RunEvents(100);
  EXPECT_TRUE(seen.blocks.empty());

  link.ReleaseDelivery();
  link.ReleaseDelivery();  // never below zero
  ASSERT_TRUE(test::WaitUntil([&] { return seen.blocks.size() == 1; }));
  EXPECT_EQ(seen.blocks[0], "xy");
  // Shows that the extra release was ignored. With a count of -1 this hold would only reach 0, and
  // "z" would be delivered.
  link.HoldDelivery();
  far_.Write("z");
  test::RunEvents(300);
  EXPECT_EQ(seen.blocks.size(), 1u);
}

TEST_F(Comm32PXTest, RequestWithinTimeOutWaitsAndOneMoreIsDiscarded) {
  TComm32PX link;
  link.SetTimeOut(300);
  test::TLinkRecorder seen(link);
  Open(link, seen);
  std::vector<QByteArray> written;
  QObject::connect(&link, &TComm32PX::OnTxdEmpty,
                   [&](const TReceive& block) { written.push_back(block.Buf); });

  test::TStopwatch since;
  EXPECT_TRUE(link.Send("A1", false));
  EXPECT_TRUE(link.Send("B2", true));
  // Only one request may wait. B2 holds that place until TimeOut has passed, so C3 is dropped, and
  // the result of Send() is how the caller learns it.
  EXPECT_FALSE(link.Send("C3", false));
  EXPECT_EQ(far_.ReadAtLeast(4), "A1B2");
  EXPECT_GE(since.elapsed(), 300);

  // Well past another TimeOut: C3 would have gone out by now if it had only been delayed.
  test::RunEvents(500);
  EXPECT_TRUE(far_.Read().isEmpty());
  EXPECT_EQ(written, (std::vector<QByteArray>{"A1", "B2"}));
  EXPECT_TRUE(link.WaitingForResponse());
}

TEST_F(Comm32PXTest, RequestMoreThanTimeOutAfterThePreviousGoesOutAtOnce) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);  // TimeOut 50 ms
  EXPECT_TRUE(link.Send("A", false));
  EXPECT_EQ(far_.ReadAtLeast(1), "A");
  test::RunEvents(60);
  EXPECT_TRUE(link.Send("B", false));
  // B has left the queue already, so C is taken (and waits its turn) ...
  EXPECT_TRUE(link.Send("C", false));
  // ... and D finds C still queued.
  EXPECT_FALSE(link.Send("D", false));
  EXPECT_EQ(far_.ReadAtLeast(2), "BC");
}

TEST_F(Comm32PXTest, FirstRequestAfterOpeningWaitsForTheDeviceToSettle) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  test::TStopwatch sinceOpen;
  Open(link, seen);
  ASSERT_TRUE(link.Send("A", false));
  // The pause leaves the event loop running: a timer due at once comes first.
  QByteArray atFirstTimer = "not run";
  // The starting text is not empty, so the last check fails both when the timer never ran and when
  // "A" was sent before it.
  QTimer::singleShot(0, [&] { atFirstTimer = far_.Read(); });
  EXPECT_EQ(far_.ReadAtLeast(1), "A");
  EXPECT_GE(sinceOpen.elapsed(), 50);
  EXPECT_TRUE(atFirstTimer.isEmpty()) << atFirstTimer.toStdString();
}

TEST_F(Comm32PXTest, UnreportedModemLinesCountAsOnForFlowControl) {
  TComm32PX link;
  // A pseudo-terminal has no DSR or CTS to report. If that counted as off, the request would be
  // held back and never reach the far end.
  link.SetFlowDTR_DSR(true);
  link.SetFlowRTS_CTS(true);
  test::TLinkRecorder seen(link);
  Open(link, seen);
  EXPECT_TRUE(link.SendData("req"));
  EXPECT_EQ(far_.ReadAtLeast(3), "req");
}

TEST_F(Comm32PXTest, MissingAnswerReportsStatus2AtTheDeadline) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  int timeOvers = 0;
  QObject::connect(&link, &TComm32PX::OnRespTimeOver, [&] { ++timeOvers; });
  const qint64 deadline =
      link.TransferTime(3 + link.SizeBufRXD()) + link.MaxRespTime() + link.TimeOut() + 1000;
  // The first part is the transfer time of the 3 request bytes and a full receive buffer: at 9600
  // 8N1, 960 bytes a second, 1070 ms carry about 1027 bytes. MaxRespTime, TimeOut and a fixed
  // second follow.
  ASSERT_EQ(deadline, 1070 + 250 + 50 + 1000);

  // Read before sending, so the measured time cannot come out shorter than the real one.
  const qint64 sent = seen.clock.elapsed();
  ASSERT_TRUE(link.SendData("REQ"));
  ASSERT_TRUE(test::WaitUntil([&] { return timeOvers > 0; }, deadline + 5000));
  ASSERT_EQ(seen.Codes(), std::vector<int>{lsNoResponse});
  EXPECT_GE(seen.statuses[0].at - sent, deadline);
  EXPECT_FALSE(link.WaitingForResponse());
  // The report must come once for a request and not repeat while the link stays idle.
  test::RunEvents(300);
  EXPECT_EQ(timeOvers, 1);
}

TEST_F(Comm32PXTest, AnswerStopsTheResponseTimer) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  int timeOvers = 0;
  QObject::connect(&link, &TComm32PX::OnRespTimeOver, [&] { ++timeOvers; });
  ASSERT_TRUE(link.SendData("REQ"));
  EXPECT_EQ(far_.ReadAtLeast(3), "REQ");
  far_.Write("ANS");
  // 2370 is the deadline worked out in the previous test for a request of the same length; 800 ms
  // more let a timer that was not stopped show itself.
  test::RunEvents(2370 + 800);
  EXPECT_EQ(timeOvers, 0);
  EXPECT_EQ(seen.Codes(), std::vector<int>{lsConnected});
}

TEST_F(Comm32PXTest, ClosedFarEndClosesThePortWithABadStatus) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  far_.CloseMaster();
  ASSERT_TRUE(test::WaitUntil([&] {
    // The closing and its final status are awaited together, as the statuses are checked right
    // afterwards.
    return !link.PortOpen() && !seen.statuses.empty() &&
           seen.statuses.back().code == lsPortNotFound;
  }));
  EXPECT_EQ(seen.Codes().front(), lsDisconnected);
  EXPECT_EQ(link.PortIndex(), 0);
}

TEST_F(Comm32PXTest, BatchedSettingsReopenOnceAtTheEnd) {
  TComm32PX link;
  test::TLinkRecorder seen(link);
  Open(link, seen);
  link.SetBaudRate(br009600);  // unchanged on an open port: no reopen
  EXPECT_TRUE(seen.statuses.empty());

  link.BeginPortUpdate();
  link.SetBaudRate(br038400);
  link.SetParity(pbEven);  // refused by a pseudo-terminal, taken as set
  link.SetStopBits(sbTwo);
  // Inside the batch even an explicit close is refused, so no status goes out before
  // EndPortUpdate().
  EXPECT_FALSE(link.ClosePort());
  EXPECT_TRUE(seen.statuses.empty());
  link.EndPortUpdate();
  EXPECT_EQ(seen.Codes(), (std::vector<int>{lsDisconnected, lsConnected}));
  // A character is a start bit, 8 data bits, a parity bit and 2 stop bits, so 38400 / 12 = 3200
  // bytes a second.
  EXPECT_EQ(link.BytesInTime(1000), 3200);  // 38400 bit/s in 12-bit characters

  link.ClosePort();
  // The settings made above no longer count once the port is closed: 9600 / 10 bits = 960.
  EXPECT_EQ(link.BytesInTime(1000), 960);  // closed: 9600 8N1
}

TEST_F(Comm32PXTest, BusyPortReopensWhenItsHolderAnnouncesItFree) {
  TComm32PX holder;
  holder.SetCOMPort(far_.Path());
  ASSERT_TRUE(holder.PortOpen());
  TComm32PX waiter;
  waiter.SetBroadCastPortOFF(false);
  test::TLinkRecorder seen(waiter);
  waiter.SetCOMPort(far_.Path());
  // A port is held by one link at a time, even within the same process.
  EXPECT_FALSE(waiter.PortOpen());
  EXPECT_EQ(waiter.LastStatus(), lsBusy);

  holder.SetCOMPort("0");
  ASSERT_TRUE(test::WaitUntil([&] { return waiter.PortOpen(); }));
  EXPECT_EQ(waiter.LastStatus(), lsConnected);
  // One pair for each attempt: the refused opening, then the one made without a new SetCOMPort()
  // once the holder let go.
  EXPECT_EQ(seen.Codes(), (std::vector<int>{lsDisconnected, lsBusy, lsDisconnected, lsConnected}));
}

TEST_F(Comm32PXTest, DuplicatePortIsWarnedOncePerProcess) {
  // A name of its own, so that no other test has warned about it.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString port = folder.filePath("meter");
  ASSERT_TRUE(QFile::link(far_.Path(), port));
  // The variable lists the ports, separated by colons. Naming one twice makes the duplicate:
  // PortList() shows it once, but choosing it brings the warning.
  qputenv("PHONIX_SERIAL_PORTS", (port + ":" + port).toLocal8Bit());
  test::TScriptedConfirmation script;
  script.Then(ansYes);
  TComm32PX first;
  TComm32PX second;
  ASSERT_EQ(first.PortList().count(port), 1);
  first.SetCOMPort(port);
  EXPECT_TRUE(first.PortOpen());
  // A second link and then a reopening by the first choose the same port, so a warning kept per
  // link or per opening would be asked again.
  second.SetCOMPort(port);
  ASSERT_TRUE(test::WaitUntil([&] { return !script.Asked().empty(); }));
  first.SetCOMPort("0");
  first.SetCOMPort(port);
  test::RunEvents(200);

  ASSERT_EQ(script.Asked().size(), 1u);
  EXPECT_EQ(script.Last().text, "UWAGA\r\nW systemie istnieją dwa porty " + port.toStdString() +
                                    ".\r\nProgram może działać nieprawidłowo.");
  EXPECT_EQ(script.Last().caption, "");
  EXPECT_EQ(script.Last().style, styleExclamation);
}

// Opens the port with the rights of a user outside its group: the device
// loses every permission and a root test process acts as "nobody" meanwhile
// (real id too, for access()); the saved id brings root back.
class TRefusedUser {
 public:
  explicit TRefusedUser(const QString& device) : device_(device.toLocal8Bit()) {
    struct stat st {};
    ::stat(device_.constData(), &st);
    // Only the permission bits are kept, in the form chmod() takes them back.
    mode_ = st.st_mode & 07777;
    ::chmod(device_.constData(), 0);
    // Root ignores permission bits, so its ids have to go too. They go after the chmod(), which
    // "nobody" could not do on this device. For any other user the removed permissions are enough.
    if (::geteuid() == 0) dropped_ = ::setresuid(65534, 65534, 0) == 0;
  }
  ~TRefusedUser() {
    // The ids come back before the permissions, because restoring the mode needs the rights given
    // up in the constructor.
    if (dropped_) {
      EXPECT_EQ(::setresuid(0, 0, 0), 0);
    }
    ::chmod(device_.constData(), mode_);
  }
  // A copy would restore the ids and the mode a second time, perhaps while another object still
  // needs them removed.
  TRefusedUser(const TRefusedUser&) = delete;
  TRefusedUser& operator=(const TRefusedUser&) = delete;

 private:
  QByteArray device_;
  mode_t mode_ = 0600;
  bool dropped_ = false;
};

TEST_F(Comm32PXTest, RefusedPortNamesTheGroupOnceAndReportsAccessDenied) {
  test::TScriptedConfirmation script;
  script.Then(ansYes);
  TComm32PX link;
  // The path is resolved to the device itself, so that the group is read from it and not from a
  // link to it.
  const QString device = QFileInfo(far_.Path()).canonicalFilePath();
  const QString group = QFileInfo(device).group();
  {
    TRefusedUser refused(device);
    // Chosen twice, so the port is refused twice, while the message may come only once.
    link.SetCOMPort(far_.Path());
    link.SetCOMPort("0");
    link.SetCOMPort(far_.Path());
  }
  // Checked after the block, when the rights are back; closed port and status have to outlast
  // them.
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(link.LastStatus(), lsAccessDenied);
  ASSERT_TRUE(test::WaitUntil([&] { return !script.Asked().empty(); }));
  test::RunEvents(100);

  ASSERT_EQ(script.Asked().size(), 1u);
  // The text names the path as it was chosen, not the resolved device.
  EXPECT_EQ(script.Last().text, AccessDeniedText(far_.Path(), group, 0).toStdString());
  EXPECT_EQ(script.Last().style, styleExclamation);
}

TEST(AccessDeniedTextTest, NamesPortGroupAndTheCommand) {
  struct Case {
    QString group;
    int language;
    QString expected;
  };
  // An empty group, as when it cannot be told, falls back to "dialout" and still gives a command
  // that can be typed.
  const Case cases[] = {
      {"dialout", 0,
       "Odmowa dostępu do portu /dev/ttyUSB0.\r\nUżytkownik musi należeć do grupy "
       "„dialout”:\r\nsudo usermod -aG dialout $USER\r\na następnie wylogować się i "
       "zalogować ponownie."},
      {"uucp", 1,
       "Access to the port /dev/ttyUSB0 was denied.\r\nThe user must be a member of the "
       "group \"uucp\":\r\nsudo usermod -aG uucp $USER\r\nthen log out and log in again."},
      {"", 0,
       "Odmowa dostępu do portu /dev/ttyUSB0.\r\nUżytkownik musi należeć do grupy "
       "„dialout”:\r\nsudo usermod -aG dialout $USER\r\na następnie wylogować się i "
       "zalogować ponownie."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccessDeniedText("/dev/ttyUSB0", c.group, c.language), c.expected) << c.language;
  }
}

}  // namespace
}  // namespace phonix
