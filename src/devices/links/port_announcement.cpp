/*
 * Tells the running instances of the program that a port has been released. Each instance listens
 * on a local socket named after its process id in one shared folder, and that folder serves as the
 * list of instances. Announcing connects to every socket found there, the instance's own included,
 * and writes one line with sender and port separated by a tab. The receiving side collects whole
 * lines, parses them and emits PortFree.
 */
#include "devices/links/port_announcement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace phonix {

namespace {

constexpr int kLongestLine = 1024;
constexpr int kSocketWaitMs = 200;

QString AnnouncementFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
         QStringLiteral("/phonix-station-ports");
}

}  // namespace

// Splits at the first tab and refuses an empty sender or port. In "ab\tttyS0" the tab is at 2,
// giving "ab" and "ttyS0"; a further tab would stay in the port name.
std::optional<TAnnouncement> ParseAnnouncement(const QByteArray& line) {
  const QString text = QString::fromUtf8(line);
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  if (tab <= 0 || tab + 1 >= text.size()) return std::nullopt;
  return TAnnouncement{text.left(tab), text.mid(tab + 1)};
}

// Created on first use and owned by the application object. The QPointer turns null when that
// object deletes it, so callers must expect null when no application exists.
TPortAnnouncer* TPortAnnouncer::Instance() {
  static QPointer<TPortAnnouncer> instance;
  if (!instance && QCoreApplication::instance()) {
    instance = new TPortAnnouncer(QCoreApplication::instance());
  }
  return instance;
}

TPortAnnouncer::TPortAnnouncer(QObject* parent) : QObject(parent), folder_(AnnouncementFolder()) {
  QDir().mkpath(folder_);
  QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString name =
      folder_ + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid());
  // A socket file left by an earlier process with the same id would make listen fail.
  QLocalServer::removeServer(name);
  // The access option takes effect in listen, so it has to be set first.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &TPortAnnouncer::Accept);
  // Without a listener this instance still announces; it just hears nothing.
  server_.listen(name);
}

// Blocks the caller, for up to 200 ms to connect and again to write, for each socket in turn.
void TPortAnnouncer::Announce(const QString& port, const QString& sender) {
  const QByteArray line = sender.toUtf8() + '\t' + port.toUtf8() + '\n';
  if (line.size() > kLongestLine) return;
  const QDir folder(folder_);
  // Sockets are listed only with the System filter; ordinary files are left out.
  for (const QString& entry : folder.entryList(QDir::System | QDir::NoDotAndDotDot)) {
    const QString path = folder.filePath(entry);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(kSocketWaitMs)) {
      socket.write(line);
      socket.waitForBytesWritten(kSocketWaitMs);
      socket.disconnectFromServer();
    } else if (socket.error() == QLocalSocket::ConnectionRefusedError) {
      // Left behind by an instance that ended without closing its socket.
      QFile::remove(path);
    }
  }
}

void TPortAnnouncer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadLine(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void TPortAnnouncer::ReadLine(QLocalSocket* socket) {
  // A line may arrive in pieces; an unfinished one stays in the socket's buffer until the next
  // readyRead.
  while (socket->canReadLine()) {
    QByteArray raw = socket->readLine(kLongestLine + 1);
    if (raw.endsWith('\n')) raw.chop(1);
    if (const auto announcement = ParseAnnouncement(raw))
      emit PortFree(announcement->port, announcement->sender);
  }
  // What remains here has no line end yet; beyond 1024 bytes it cannot become a valid line, so the
  // connection is dropped instead of buffering more.
  if (socket->bytesAvailable() > kLongestLine) socket->abort();
}

}  // namespace phonix
