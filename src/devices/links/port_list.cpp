#include "devices/links/port_list.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSet>
#include <algorithm>
#include <filesystem>
#include <future>
#include <system_error>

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

// What the list is made of, cheap to read: the variable, whether each of its
// paths exists, and the names of the system's devices.
QStringList PortSignature() {
  const QString extra = qEnvironmentVariable(kPortsVariable);
  QStringList signature{extra};
  for (const QString& path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    signature << (QFileInfo::exists(path) ? QStringLiteral("+") : QStringLiteral("-"));
  }
  QStringList devices;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    devices << QString::fromStdString(entry.path().filename().string());
  }
  devices.sort();
  return signature + devices;
}

QStringList SystemPortNames() {
  QStringList names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    if (!info.portName().isEmpty()) names << info.portName();
  }
  return names;
}

// A reading made ahead, with what made up the list at the time.
struct TPrefetch {
  QStringList signature;
  QStringList systemPorts;
};

std::future<TPrefetch>& Prefetched() {
  static std::future<TPrefetch> prefetched;
  return prefetched;
}

// The system's ports and the variable's paths, duplicates remembered.
QStringList PortsOf(const QStringList& systemPorts) {
  QStringList found = systemPorts;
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
  return PortsOf(SystemPortNames());
}

void PrefetchSerialPorts() {
  Prefetched() = std::async(std::launch::async,
                            [] { return TPrefetch{PortSignature(), SystemPortNames()}; });
}

bool TakeDuplicateWarning(const QString& port) {
  if (!DuplicatedPorts().contains(port) || WarnedPorts().contains(port)) return false;
  WarnedPorts().insert(port);
  return true;
}

bool TakeAccessWarning(const QString& location) {
  static QSet<QString> warned;
  if (warned.contains(location)) return false;
  warned.insert(location);
  return true;
}

QString PortLocation(const QString& port) {
  return port.startsWith(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
}

std::shared_ptr<TPortScan> TPortScan::Shared() {
  static std::weak_ptr<TPortScan> shared;
  std::shared_ptr<TPortScan> scan = shared.lock();
  if (!scan) {
    scan.reset(new TPortScan);
    shared = scan;
  }
  return scan;
}

TPortScan::TPortScan() {
  timer_.setInterval(kPeriodMs);
  connect(&timer_, &TClockTimer::timeout, this, [this] {
    if (Update()) emit PortsChanged();
  });
  timer_.start();
}

TPortScan::~TPortScan() = default;

QStringList TPortScan::Ports() {
  const bool wasRead = read_;
  // A change found here is news to the other links as well.
  if (Update() && wasRead)
    QMetaObject::invokeMethod(this, &TPortScan::PortsChanged, Qt::QueuedConnection);
  return ports_;
}

bool TPortScan::Update() {
  // The first reading may have been made ahead; what changed since shows on
  // the next look, as any change does.
  if (!read_ && Prefetched().valid()) {
    TPrefetch early = Prefetched().get();
    signature_ = std::move(early.signature);
    ports_ = PortsOf(early.systemPorts);
    read_ = true;
    return true;
  }
  QStringList signature = PortSignature();
  if (read_ && signature == signature_) return false;
  signature_ = std::move(signature);
  ports_ = ScanSerialPorts();
  read_ = true;
  return true;
}

}  // namespace phonix
