#pragma once
// One running program per user: a second start hands its parameter list to the
// first over a local socket that only this user can reach, then ends. Who runs
// is decided by a lock file beside the socket, so starts at the same moment
// cannot both become the running instance.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

namespace phonix {

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class TRole { Running, HandedOff };

  explicit TSingleInstance(QObject* parent = nullptr);

  // Per-user socket path (in the runtime folder, which is private to the user).
  static QString ServerName();

  // The start of the program: hands the parameters to the running instance,
  // waiting for one that is starting at the same moment, or becomes the
  // running instance. Without a lock to be had the program runs on its own.
  TRole Start(const QStringList& parameters);

  // When another instance listens, sends it the parameters (names of existing
  // files as absolute paths) and returns true.
  bool HandOff(const QStringList& parameters);

  // Becomes the running instance; false when a live instance holds the lock
  // or the socket cannot be made.
  bool Listen();

  // Parameters are sent as text, each followed by "\r\n".
  static QByteArray Encode(const QStringList& parameters);
  static QStringList Decode(const QByteArray& block);

 signals:
  void ParametersReceived(const QStringList& parameters);

 private:
  void AcceptConnection();

  QLockFile lock_;  // held for the whole run; released after the server closes
  QLocalServer server_;
};

}  // namespace phonix
