#pragma once
// The serial ports present on the machine: the system's ports plus the device
// paths named in PHONIX_SERIAL_PORTS (separated by ':'), so that the
// simulator's pseudo-terminals can be chosen like real ports.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "devices/links/clock_timer.h"

namespace phonix {

// Sorts names so that their numbers compare by value (ttyS3 before ttyS10):
// zeros are inserted after the non-digit start of each name until all names
// are equally long.
QStringList SortPortNames(QStringList names);

// Reads the present ports, sorted. A name met twice is listed once and
// remembered for the whole process as a duplicate; duplicates that left the
// system may be warned about again when they return.
QStringList ScanSerialPorts();
// Starts reading the system's ports on a thread of its own, for the first
// TPortScan to take over: the program's start need not wait for it.
void PrefetchSerialPorts();

// True exactly once per process for a port remembered as a duplicate.
bool TakeDuplicateWarning(const QString& port);

// True exactly once per process for a port refused for lack of rights: every
// link and every reopening would otherwise repeat the same message.
bool TakeAccessWarning(const QString& location);

// Device path of a listed port ("ttyS0" -> "/dev/ttyS0").
QString PortLocation(const QString& port);

// One reading of the present ports serves every link of the process. Reading
// them is costly (tens of ms), so every second only what makes up the list is
// looked at: the names in /dev, PHONIX_SERIAL_PORTS and whether its paths
// exist. The ports are read again, and the links told, only when that changed.
class TPortScan : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPeriodMs = 1000;

  // The scan of the links alive; made with the first, ended with the last.
  static std::shared_ptr<TPortScan> Shared();
  ~TPortScan() override;

  // The present ports, sorted; read again first when anything changed.
  QStringList Ports();

 signals:
  void PortsChanged();

 private:
  TPortScan();
  // True when the ports had to be read again.
  bool Update();

  QStringList signature_;
  QStringList ports_;
  bool read_ = false;
  TClockTimer timer_;
};

}  // namespace phonix
