#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <thread>

namespace phonix {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kTransferTimeoutMs = 5000;
// The holder of the lock listens right after taking it; one that does not
// answer within this time could not make its socket.
constexpr int kStartTimeoutMs = 10000;
constexpr std::chrono::milliseconds kRetryStep{50};
// A parameter list larger than this is not something a command line produces.
constexpr qint64 kMaxBlock = 1 << 20;

// The running instance has its own working folder: file names typed relative
// to ours go over as absolute paths. Other words stay as they are.
QStringList AbsoluteFileNames(QStringList parameters) {
  for (QString& p : parameters) {
    const QFileInfo file(p);
    if (!p.isEmpty() && file.exists()) p = file.absoluteFilePath();
  }
  return parameters;
}

QString RuntimeFile(const QString& name) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return QDir(dir).filePath(name);
}
}  // namespace

TSingleInstance::TSingleInstance(QObject* parent)
    : QObject(parent), lock_(RuntimeFile(QStringLiteral("phonix-station.lock"))) {
  // Held as long as the program runs: only a dead holder makes it stale.
  lock_.setStaleLockTime(0);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnection);
}

QString TSingleInstance::ServerName() {
  return RuntimeFile(QStringLiteral("phonix-station.instance"));
}

QByteArray TSingleInstance::Encode(const QStringList& parameters) {
  QByteArray block;
  for (const QString& p : parameters) block += p.toUtf8() + "\r\n";
  return block;
}

QStringList TSingleInstance::Decode(const QByteArray& block) {
  QStringList parameters = QString::fromUtf8(block).split(QStringLiteral("\r\n"));
  // The text ends with "\r\n", which leaves one empty piece; a last piece
  // without the terminator is still a parameter.
  if (!parameters.isEmpty() && parameters.last().isEmpty()) parameters.removeLast();
  return parameters;
}

bool TSingleInstance::HandOff(const QStringList& parameters) {
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(Encode(AbsoluteFileNames(parameters)));
  socket.flush();
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kTransferTimeoutMs)) break;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState)
    socket.waitForDisconnected(kTransferTimeoutMs);
  return true;
}

TSingleInstance::TRole TSingleInstance::Start(const QStringList& parameters) {
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (true) {
    if (HandOff(parameters)) return TRole::HandedOff;
    if (Listen()) return TRole::Running;
    // A lock held by another start: it listens in a moment, unless it could not.
    if (lock_.error() != QLockFile::LockFailedError || deadline.hasExpired()) return TRole::Running;
    std::this_thread::sleep_for(kRetryStep);
  }
}

bool TSingleInstance::Listen() {
  if (!lock_.isLocked() && !lock_.tryLock()) return false;
  // Only the holder of the lock listens, so a socket still there was left by
  // an instance that died.
  const QString name = ServerName();
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void TSingleInstance::AcceptConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    auto block = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, block] {
      *block += socket->readAll();
      if (block->size() > kMaxBlock) socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, block] {
      *block += socket->readAll();
      socket->deleteLater();
      if (block->size() <= kMaxBlock) emit ParametersReceived(Decode(*block));
    });
  }
}

}  // namespace phonix
