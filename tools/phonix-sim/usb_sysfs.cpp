/*
 * Builds and deletes the folders, attribute files and class link that make up one fake USB serial
 * device. Both functions derive their paths from the same TFakeUsbDevice, so removal finds what
 * was added only while root, bus, portChain and ttyName are unchanged.
 */
#include "usb_sysfs.h"

#include <QDir>
#include <QFile>

namespace phonix::sim {
namespace {

// With bus 1 and portChain "1.4" this gives root/devices/usb1/1-1.4.
QString UsbDeviceDir(const QString& root, const TFakeUsbDevice& d) {
  return QStringLiteral("%1/devices/usb%2/%2-%3").arg(root).arg(d.bus).arg(d.portChain);
}

bool WriteText(const QString& path, const QString& text, QString* errorText) {
  QFile file(path);
  // The added newline means even an empty text writes one byte, so the test for more than 0 fails
  // only on a real write error.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8() + '\n') > 0)
    return true;
  *errorText = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
  return false;
}

}  // namespace

bool AddFakeUsbDevice(const QString& root, const TFakeUsbDevice& d, QString* errorText) {
  const QString usb = UsbDeviceDir(root, d);
  // The terminal's folder lies inside the interface folder, which lies inside the device folder,
  // so walking up from the link target passes bInterfaceNumber first and then idVendor and serial.
  const QString interface = QStringLiteral("%1/%2-%3:1.0").arg(usb).arg(d.bus).arg(d.portChain);
  const QString port = interface + QLatin1Char('/') + d.ttyName;
  const QString tty = root + QStringLiteral("/class/tty/") + d.ttyName;
  if (!QDir().mkpath(port) || !QDir().mkpath(tty)) {
    *errorText = QStringLiteral("cannot make the folders under %1").arg(root);
    return false;
  }
  // DEVNAME in a uevent file is relative to /dev: "/dev/pts/4" becomes "pts/4".
  const QString devName = d.device.startsWith(QStringLiteral("/dev/")) ? d.device.mid(5) : d.device;
  // QFile::link fails when the name is already taken, so a link left by an earlier run has to go
  // first.
  QFile::remove(tty + QStringLiteral("/device"));
  if (!QFile::link(port, tty + QStringLiteral("/device"))) {
    *errorText = QStringLiteral("cannot link %1").arg(tty);
    return false;
  }
  // The chain stops at the first file that cannot be written, so errorText names that one; what
  // was made before it stays on disk.
  return WriteText(usb + QStringLiteral("/idVendor"), d.vendor, errorText) &&
         WriteText(usb + QStringLiteral("/product"), d.product, errorText) &&
         WriteText(usb + QStringLiteral("/serial"), d.serial, errorText) &&
         WriteText(usb + QStringLiteral("/bcdDevice"), d.bcdDevice, errorText) &&
         WriteText(usb + QStringLiteral("/busnum"), QString::number(d.bus), errorText) &&
         WriteText(usb + QStringLiteral("/devpath"), d.portChain, errorText) &&
         WriteText(interface + QStringLiteral("/bInterfaceNumber"), QStringLiteral("00"),
                   errorText) &&
         WriteText(tty + QStringLiteral("/uevent"),
                   QStringLiteral("MAJOR=136\nMINOR=0\nDEVNAME=%1").arg(devName), errorText);
}

void RemoveFakeUsbDevice(const QString& root, const TFakeUsbDevice& d) {
  // The class entry goes first, so the terminal's name is gone before the folder its link points
  // to.
  QDir(root + QStringLiteral("/class/tty/") + d.ttyName).removeRecursively();
  QDir(UsbDeviceDir(root, d)).removeRecursively();
}

}  // namespace phonix::sim
