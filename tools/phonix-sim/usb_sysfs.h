#pragma once
// A sysfs tree in which a pseudo-terminal looks like the serial device of an
// FTDI USB instrument, as the kernel's FTDI driver shows one. Point
// PHONIX_SYSFS_ROOT at the tree and the program's USB device list finds it.

#include <QString>

namespace phonix::sim {

struct TFakeUsbDevice {
  QString ttyName = QStringLiteral("ttyUSB0");
  QString device;  // the terminal, "/dev/pts/4"
  QString product = QStringLiteral("QLM-5");
  QString serial = QStringLiteral("SIM00001");
  QString vendor = QStringLiteral("0403");
  QString bcdDevice = QStringLiteral("0600");
  int bus = 1;
  QString portChain = QStringLiteral("2");  // hub ports, "1.4.2"
};

// Adds the device under `root`; false with errorText when a file cannot be made.
bool AddFakeUsbDevice(const QString& root, const TFakeUsbDevice& device, QString* errorText);
// Removes it again, as an unplugged device.
void RemoveFakeUsbDevice(const QString& root, const TFakeUsbDevice& device);

}  // namespace phonix::sim
