/*
 * Gives serial-link tests a far end to play and a way to let time pass. Waits repeat Step, which
 * delivers Qt events and then moves either the fake clock or real time. The fixture puts the
 * pseudo-terminal's path into the environment before the test body makes its links, and
 * TLinkRecorder gathers what a link signals while events run.
 */
#include "link_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace phonix::test {

void EnsureCoreApplication() {
  if (QCoreApplication::instance()) return;
  // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
  // long as the application lives.
  static int argc = 1;
  static char name[] = "unit_devices";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

namespace {

constexpr int kStepMs = 2;

// One step of the event loop and of the clock.
void Step() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (TClockTimers* timers = CurrentClock().Timers()) {
    QThread::usleep(100);  // bytes in flight through the pseudo-terminal
    timers->Advance(kStepMs);
  } else {
    QThread::msleep(kStepMs);
  }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  const TClockMs end = CurrentClock().NowMs() + timeoutMs;
  while (!condition()) {
    // Both clocks must run out. On a fake clock 10000 ms pass in 5000 steps, which can take far
    // less real time, so the real deadline still leaves the far end's bytes time to arrive.
    if (deadline.hasExpired() && CurrentClock().NowMs() >= end) return condition();
    Step();
  }
  return true;
}

void RunEvents(int ms) {
  const TClockMs end = CurrentClock().NowMs() + ms;
  while (CurrentClock().NowMs() < end) Step();
}

TPseudoTerminal::TPseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) return;
  const char* name = nullptr;
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || !(name = ::ptsname(master_))) {
    CloseMaster();
    return;
  }
  path_ = QString::fromLocal8Bit(name);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TPseudoTerminal::~TPseudoTerminal() { CloseMaster(); }

void TPseudoTerminal::Write(const QByteArray& bytes) {
  qsizetype done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
}

QByteArray TPseudoTerminal::Read() {
  QByteArray bytes;
  char buffer[512];
  ssize_t n = 0;
  while (master_ >= 0 && (n = ::read(master_, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  return bytes;
}

QByteArray TPseudoTerminal::ReadAtLeast(qsizetype size) {
  QByteArray got;
  // Each check of the condition also collects, so bytes already waiting return without a step; on
  // a timeout the caller gets the shorter result.
  WaitUntil([&] {
    got += Read();
    return got.size() >= size;
  });
  return got;
}

void TPseudoTerminal::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // With -1 the destructor won't close the descriptor again after a test has hung up; its number
  // may by then belong to another file.
  master_ = -1;
}

TLinkRecorder::TLinkRecorder(TComm32PX& link) {
  // The connections last as long as the link, so the recorder must not be destroyed while the link
  // can still emit.
  QObject::connect(&link, &TComm32PX::OnCOMStatus, [this](const TStatus& status) {
    statuses.push_back({status.Code, clock.elapsed()});
  });
  QObject::connect(&link, &TComm32PX::OnReceive, [this](const TReceive& block) {
    EXPECT_EQ(block.Size, static_cast<quint32>(block.Buf.size()));
    blocks.push_back(block.Buf);
  });
}

std::vector<int> TLinkRecorder::Codes() const {
  std::vector<int> codes;
  for (const TSeenStatus& status : statuses) codes.push_back(status.code);
  return codes;
}

void TLinkTest::SetUp() {
  EnsureCoreApplication();
  if (fakeClock_) clock_.emplace();
  ASSERT_TRUE(far_.Valid());
  qputenv("PHONIX_SERIAL_PORTS", far_.Path().toLocal8Bit());
}

void TLinkTest::TearDown() {
  qunsetenv("PHONIX_SERIAL_PORTS");
  clock_.reset();
}

void TLinkTest::Open(TComm32PX& link, TLinkRecorder& recorder) {
  link.SetCOMPort(far_.Path());
  ASSERT_TRUE(link.PortOpen());
  recorder.statuses.clear();
}

}  // namespace phonix::test
