#pragma once
// One running program per user: a second start hands its parameter list to the
// first over a local socket that only this user can reach, then ends.

#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace phonix {

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit TSingleInstance(QObject* parent = nullptr);

  // Per-user socket path (in the runtime folder, which is private to the user).
  static QString ServerName();

  // When another instance listens, sends it the parameters (names of existing
  // files as absolute paths) and returns true.
  bool HandOff(const QStringList& parameters);

  // Becomes the running instance; false when the socket cannot be made.
  bool Listen();

  // Parameters are sent as text, each followed by "\r\n".
  static QByteArray Encode(const QStringList& parameters);
  static QStringList Decode(const QByteArray& block);

 signals:
  void ParametersReceived(const QStringList& parameters);

 private:
  void AcceptConnection();

  QLocalServer server_;
};

}  // namespace phonix
