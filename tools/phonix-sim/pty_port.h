#pragma once
// One pseudo-terminal that stands for an instrument's serial port. The
// simulator keeps the master side; clients open the slave device path.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace phonix::sim {

class TPtyPort : public QObject {
  Q_OBJECT

 public:
  explicit TPtyPort(QObject* parent = nullptr);
  ~TPtyPort() override;

  // Opens a new pseudo-terminal in raw mode; false with errorText on failure.
  bool Open(QString* errorText);
  // Also makes a symbolic link to the device; an existing file that is not a
  // symbolic link is left alone.
  bool LinkTo(const QString& path, QString* errorText);
  void Close();

  bool IsOpen() const { return master_ >= 0; }
  const QString& DevicePath() const { return devicePath_; }
  // Writes what the terminal takes now; the rest is lost, as on a line without a reader.
  void Write(const QByteArray& bytes);

 signals:
  void Received(const QByteArray& bytes);

 private:
  void ReadAvailable();

  int master_ = -1;
  int slave_ = -1;  // kept open so that the terminal survives clients coming and going
  QString devicePath_;
  QString linkPath_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace phonix::sim
