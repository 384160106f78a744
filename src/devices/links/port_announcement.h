#pragma once
// Tells the other running instances (and the other links of this one) that a
// serial port was released, so that a link that found it busy can retry.
// Each process listens on a local socket in a per-user folder; an
// announcement is one line "<sender>\t<port>\n" written to every socket there.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

class QLocalSocket;

namespace phonix {

struct TAnnouncement {
  QString sender;
  QString port;
};

// One received line (without its "\n"); nothing when it has no sender or no port.
std::optional<TAnnouncement> ParseAnnouncement(const QByteArray& line);

class TPortAnnouncer : public QObject {
  Q_OBJECT

 public:
  // The process's announcer, made on first use and owned by the application
  // object; nullptr without one.
  static TPortAnnouncer* Instance();

  // Sends the announcement to every listening instance, this one included.
  void Announce(const QString& port, const QString& sender);

 signals:
  void PortFree(const QString& port, const QString& sender);

 private:
  explicit TPortAnnouncer(QObject* parent);
  void Accept();
  void ReadLine(QLocalSocket* socket);

  QString folder_;
  QLocalServer server_;
};

}  // namespace phonix
