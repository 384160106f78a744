/*
 * Carries bytes between the simulator and a client over a pseudo-terminal. Open must succeed
 * before LinkTo, which points the link at the device path found there. From then on the notifier
 * calls ReadAvailable from the event loop, and Write sends the other way. Close undoes all of this
 * and also clears up after a failed Open.
 */
#include "pty_port.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace phonix::sim {

TPtyPort::TPtyPort(QObject* parent) : QObject(parent) {}

TPtyPort::~TPtyPort() { Close(); }

bool TPtyPort::Open(QString* errorText) {
  // Non-blocking, so ReadAvailable can read until nothing is left and a full terminal does not
  // stall the event loop.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  char name[128] = {};
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
    *errorText = QString("cannot create a pseudo-terminal: %1").arg(std::strerror(errno));
    Close();
    return false;
  }
  devicePath_ = QString::fromLocal8Bit(name);
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  termios mode{};
  if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) {
    *errorText = QString("cannot open %1: %2").arg(devicePath_, std::strerror(errno));
    Close();
    return false;
  }
  // Raw mode turns off echo and line editing, which would alter binary frames.
  cfmakeraw(&mode);
  tcsetattr(slave_, TCSANOW, &mode);
  notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TPtyPort::ReadAvailable);
  return true;
}

bool TPtyPort::LinkTo(const QString& path, QString* errorText) {
  const QFileInfo existing(path);
  // Tested first because exists() follows the link and is false when its target is gone, as with a
  // link left by an ended run.
  if (existing.isSymLink()) {
    QFile::remove(path);
  } else if (existing.exists()) {
    *errorText = QString("%1 exists and is not a symbolic link").arg(path);
    return false;
  }
  if (!QFile::link(devicePath_, path)) {
    *errorText = QString("cannot create the link %1").arg(path);
    return false;
  }
  // Set only on success, so Close does not touch a path where linking failed.
  linkPath_ = path;
  return true;
}

void TPtyPort::Close() {
  // The notifier goes first, since it must not watch a closed descriptor.
  notifier_.reset();
  if (!linkPath_.isEmpty() && QFileInfo(linkPath_).isSymLink()) QFile::remove(linkPath_);
  linkPath_.clear();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
}

void TPtyPort::Write(const QByteArray& bytes) {
  if (master_ < 0) return;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    done += n;
  }
}

void TPtyPort::ReadAvailable() {
  char buffer[4096];
  QByteArray bytes;
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (!bytes.isEmpty()) emit Received(bytes);
}

}  // namespace phonix::sim
