#include "devices/links/port_list.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSet>
#include <algorithm>

namespace phonix {

namespace {

constexpr const char* kPortsVariable = "PHONIX_SERIAL_PORTS";

// Process-wide: ports met twice in a scan, and those already warned about.
QSet<QString>& DuplicatedPorts() {
  static QSet<QString> ports;
  return ports;
}

QSet<QString>& WarnedPorts() {
  static QSet<QString> ports;
  return ports;
}

qsizetype DigitStart(const QString& name) {
  qsizetype i = 0;
  while (i < name.size() && !name[i].isDigit()) ++i;
  return i;
}

}  // namespace

QStringList SortPortNames(QStringList names) {
  qsizetype longest = 0;
  for (const QString& name : names) longest = std::max(longest, name.size());
  auto key = [longest](const QString& name) {
    QString padded = name;
    padded.insert(DigitStart(name), QString(longest - name.size(), QLatin1Char('0')));
    return padded;
  };
  std::stable_sort(names.begin(), names.end(),
                   [&key](const QString& a, const QString& b) { return key(a) < key(b); });
  return names;
}

QStringList ScanSerialPorts() {
  QStringList found;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    if (!info.portName().isEmpty()) found << info.portName();
  }
  const QString extra = qEnvironmentVariable(kPortsVariable);
  for (const QString& path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    if (QFileInfo::exists(path)) found << path;
  }

  QStringList names;
  for (const QString& name : found) {
    if (names.contains(name)) {
      DuplicatedPorts().insert(name);
    } else {
      names << name;
    }
  }
  WarnedPorts().removeIf([&names](const QString& port) { return !names.contains(port); });
  return SortPortNames(names);
}

bool TakeDuplicateWarning(const QString& port) {
  if (!DuplicatedPorts().contains(port) || WarnedPorts().contains(port)) return false;
  WarnedPorts().insert(port);
  return true;
}

QString PortLocation(const QString& port) {
  return port.startsWith(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
}

}  // namespace phonix
