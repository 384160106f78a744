/*
 * Finds FTDI serial devices in sysfs, turns them into list entries and codes the messages by which
 * instances tell each other of a change. ReadUsbNodes collects the devices, FilterUsbNodes sorts
 * out the unwanted and busy ones, and UsbDeviceEntries makes the texts, which UsbEntryLocation and
 * UsbEntryName take apart again. The packed location is the key throughout, with 0 for none or
 * unknown. Nothing is remembered between calls.
 */
#include "devices/links/usb_devices.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "devices/links/link_status.h"

namespace phonix {
namespace {

constexpr int kFtdiVendor = 0x0403;
constexpr int kHeldDelayMs = 3000;
constexpr int kLongestDelayMs = 3000;
constexpr int kShortestDelayMs = 1000;
constexpr int kQuickRetries = 19;
// A control character parts the fields, since the texts between them may hold spaces and "|".
const QChar kSeparator(0x1f);
const QString kChangeTag = QStringLiteral("USB");

QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(4096)).trimmed();
}

// A missing file, an empty one and a text that is no number all give -1.
int ReadNumber(const QString& path, int base) {
  bool ok = false;
  const int value = ReadText(path).toInt(&ok, base);
  return ok ? value : -1;
}

// The device node named by the uevent's DEVNAME, else /dev/<name>.
QString DeviceNode(const QString& ttyDir, const QString& name) {
  static const QRegularExpression devName(QStringLiteral("^DEVNAME=(.+)$"),
                                          QRegularExpression::MultilineOption);
  const auto match = devName.match(ReadText(ttyDir + QStringLiteral("/uevent")));
  return QStringLiteral("/dev/") + (match.hasMatch() ? match.captured(1).trimmed() : name);
}

QString Hex8(quint32 value) {
  return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

qint64 SerialLockHolder(const QString& device) {
  // Every folder the serial port library may keep its lock files in: which
  // one it takes depends on what the holder could write.
  static const char* const kLockFolders[] = {"/var/lock",         "/etc/locks", "/var/spool/locks",
                                             "/var/spool/uucp",   "/tmp",       "/var/tmp",
                                             "/var/lock/lockdev", "/run/lock"};
  // "/dev/ttyUSB0" leads to "LCK..ttyUSB0"; a slash further on in the path becomes "_".
  QString lockName = device.mid(QStringLiteral("/dev/").size());
  lockName.replace(QLatin1Char('/'), QLatin1Char('_'));
  // The lock files are read, not taken. Signal 0 delivers nothing and merely asks whether the
  // process exists; EPERM means it does, but under another user.
  for (const char* folder : kLockFolders) {
    QLockFile lock(QString::fromLatin1(folder) + QStringLiteral("/LCK..") + lockName);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) continue;
    // A lock left by a process that died (killed, or ended by a signal) holds nothing.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return pid;
  }
  return 0;
}

QString SysfsRoot() {
  const QString root = qEnvironmentVariable("PHONIX_SYSFS_ROOT");
  return root.isEmpty() ? QStringLiteral("/sys") : root;
}

std::vector<TUsbNode> ReadUsbNodes(const QString& root) {
  std::vector<TUsbNode> nodes;
  const QDir ttys(root + QStringLiteral("/class/tty"));
  for (const QString& name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString ttyDir = ttys.filePath(name);
    // The tty's device is the driver's port; the interface and then the USB
    // device with its descriptors lie above it.
    QString dir = QFileInfo(ttyDir + QStringLiteral("/device")).canonicalFilePath();
    // Virtual terminals have no device link and drop out here.
    if (dir.isEmpty()) continue;
    QString interfaceDir;
    // interfaceDir trails one level behind dir. From .../1-2/1-2:1.0/ttyUSB0 two steps up end with
    // dir at 1-2 and interfaceDir at 1-2:1.0.
    for (int up = 0; up < 4 && !QFileInfo::exists(dir + QStringLiteral("/idVendor")); ++up) {
      interfaceDir = dir;
      dir = QFileInfo(dir).path();
    }
    // Also drops a tty with no idVendor within four levels, as the number is then -1.
    if (ReadNumber(dir + QStringLiteral("/idVendor"), 16) != kFtdiVendor) continue;
    TUsbNode node;
    node.description = ReadText(dir + QStringLiteral("/product"));
    node.serial = ReadText(dir + QStringLiteral("/serial"));
    node.type = FtdiDeviceType(ReadNumber(dir + QStringLiteral("/bcdDevice"), 16));
    const int interfaceNumber =
        interfaceDir.isEmpty()
            ? 0
            : std::max(0, ReadNumber(interfaceDir + QStringLiteral("/bInterfaceNumber"), 16));
    node.location = UsbLocation(ReadNumber(dir + QStringLiteral("/busnum"), 10),
                                ReadText(dir + QStringLiteral("/devpath")), interfaceNumber);
    node.device = DeviceNode(ttyDir, name);
    const qint64 holder = SerialLockHolder(node.device);
    // A device held by this process is not marked, so the link's own device does not look taken.
    node.opened = holder != 0 && holder != ::getpid();
    nodes.push_back(node);
  }
  return nodes;
}

int FtdiDeviceType(int bcdDevice) {
  switch (bcdDevice) {
    case 0x0200: return FT_DEVICE_232AM;
    case 0x0400: return FT_DEVICE_232BM;
    case 0x0500: return FT_DEVICE_2232C;
    case 0x0600: return FT_DEVICE_232R;
    case 0x0700: return FT_DEVICE_2232H;
    case 0x0800: return FT_DEVICE_4232H;
    case 0x0900: return FT_DEVICE_232H;
    case 0x1000: return FT_DEVICE_X_SERIES;
    default: return FT_DEVICE_UNKNOWN;
  }
}

// Packs bus, port chain and interface as 8, 20 and 4 bits. Bus 1, ports "2.3", interface 0 give
// 0x01000230, or 16777776 in an entry. Whatever does not fit, such as a sixth port or a port above
// 15, gives 0.
quint32 UsbLocation(int bus, const QString& portChain, int interfaceNumber) {
  if (bus < 1 || bus > 255 || portChain.isEmpty()) return 0;
  const QStringList ports = portChain.split(QLatin1Char('.'));
  if (ports.size() > 5) return 0;
  quint32 chain = 0;
  for (const QString& text : ports) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 15) return 0;
    chain = (chain << 4) | static_cast<quint32>(port);
  }
  return (static_cast<quint32>(bus) << 24) | (chain << 4) |
         static_cast<quint32>(interfaceNumber & 0xF);
}

// The full description is tried as well as the one without its unit suffix: "NAME 12/24" matches
// both "NAME 12/24" and "NAME". Case and spaces must agree.
bool UsbNameMatches(const QString& description, const QString& expected) {
  static const QRegularExpression unitSuffix(QStringLiteral(" [0-9]+/[0-9]+$"));
  QString name = description;
  name.remove(unitSuffix);
  const QStringList names = expected.split(QLatin1Char('|'));
  return names.contains(description) || names.contains(name);
}

QString UsbEntryText(const TUsbNode& node) {
  QString text = QString::number(node.location) + QLatin1Char('=') + node.description;
  if (!node.serial.isEmpty()) text += QLatin1Char(' ') + node.serial;
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

quint32 UsbEntryLocation(const QString& entry) {
  bool ok = false;
  const quint32 location = entry.section(QLatin1Char('='), 0, 0).toUInt(&ok);
  return ok ? location : 0;
}

QString UsbEntryName(const QString& entry) {
  // Everything after the first "=", so a description may contain that character itself.
  return entry.section(QLatin1Char('='), 1);
}

TUsbScan FilterUsbNodes(const std::vector<TUsbNode>& nodes, const QString& expected, bool filtering,
                        quint32 chosenLocation) {
  TUsbScan scan;
  for (const TUsbNode& node : nodes) {
    // Without a location the device cannot be listed or chosen. It counts as busy, which makes the
    // caller look again later.
    if (node.location == 0) {
      ++scan.busy;
      if (node.opened) scan.proposedDelay = kHeldDelayMs;
      continue;
    }
    if (filtering) {
      // The name is tested before the lock, so a held device of another kind causes no retries.
      if (!UsbNameMatches(node.description, expected)) continue;
      // The chosen device stays accepted even when marked as opened; otherwise the link would lose
      // its own choice. Without filtering, held devices are listed too.
      if (node.opened && node.location != chosenLocation) {
        ++scan.busy;
        continue;
      }
    }
    const bool listed = std::any_of(scan.accepted.begin(), scan.accepted.end(),
                                    [&](const TUsbNode& n) { return n.location == node.location; });
    if (!listed) scan.accepted.push_back(node);
  }
  return scan;
}

QStringList UsbDeviceEntries(const std::vector<TUsbNode>& accepted, int language) {
  std::vector<TUsbNode> sorted = accepted;
  // Ordered by location, so the entries do not depend on the order of enumeration. FilterUsbNodes
  // lets each location through once, so there are no ties.
  std::sort(sorted.begin(), sorted.end(),
            [](const TUsbNode& a, const TUsbNode& b) { return a.location < b.location; });
  QStringList entries{QStringLiteral("0=") + NoPortName(language)};
  for (const TUsbNode& node : sorted) entries.append(UsbEntryText(node));
  return entries;
}

// Gives -1 for an empty list and 0 when the location is not found; callers treat both as no
// device.
int UsbIndexOfLocation(const QStringList& entries, quint32 location) {
  if (entries.isEmpty()) return -1;
  for (qsizetype i = 1; i < entries.size(); ++i) {
    if (UsbEntryLocation(entries[i]) == location) return static_cast<int>(i);
  }
  return 0;
}

// Tries the exact entry first, then the text shown to the user, then the location, then the bare
// name. The "> 0" tests pass over both "not found" and entry 0.
int UsbIndexOfChoice(const QStringList& entries, const QString& choice) {
  if (IsNoPort(choice)) return 0;
  if (const qsizetype same = entries.indexOf(choice); same > 0) return static_cast<int>(same);
  if (const qsizetype shown = UsbChoiceTexts(entries).indexOf(choice); shown > 0)
    return static_cast<int>(shown);
  if (choice.contains(QLatin1Char('='))) {
    const quint32 location = UsbEntryLocation(choice);
    // A text with "=" is settled by its location alone: the device there is found even if its
    // description changed, and its name is not searched elsewhere.
    return location != 0 ? std::max(0, UsbIndexOfLocation(entries, location)) : 0;
  }
  for (qsizetype i = 1; i < entries.size(); ++i) {
    // Of several devices with the same name, the first in the list wins.
    if (UsbEntryName(entries[i]) == choice) return static_cast<int>(i);
  }
  return 0;
}

// Undoes the packing of UsbLocation: 0x01000230 becomes "1-2.3", and interface 1 would add ":1".
// Zeros before the first port are unused places of the chain and are skipped.
QString UsbPlaceText(quint32 location) {
  QStringList ports;
  for (int shift = 20; shift >= 4; shift -= 4) {
    const quint32 port = (location >> shift) & 0xF;
    if (port != 0 || !ports.isEmpty()) ports << QString::number(port);
  }
  QString text = QString::number(location >> 24) + QLatin1Char('-') + ports.join(QLatin1Char('.'));
  if (const quint32 interfaceNumber = location & 0xF; interfaceNumber != 0)
    text += QLatin1Char(':') + QString::number(interfaceNumber);
  return text;
}

QStringList UsbChoiceTexts(const QStringList& entries) {
  QStringList names;
  for (qsizetype i = 0; i < entries.size(); ++i)
    names << (i == 0 ? entries[i] : UsbEntryName(entries[i]));
  QStringList texts = names;
  for (qsizetype i = 1; i < names.size(); ++i) {
    // Counts in names, not in texts: the suffixes change texts during the loop, and the last of
    // two equal names would then look unique.
    if (names.count(names[i]) > 1)
      texts[i] +=
          QStringLiteral(" (USB ") + UsbPlaceText(UsbEntryLocation(entries[i])) + QLatin1Char(')');
  }
  return texts;
}

int UsbRetryDelay(int retry, int proposedMs, qint64 enumerationMs, qint64 sinceFirstRetryMs) {
  if (retry <= kQuickRetries) {
    // Twice the enumeration time, kept within 1000 to 3000 ms: 200 ms gives 1000, 800 ms gives
    // 1600. A positive proposed delay takes its place.
    const qint64 own = std::min<qint64>(2 * enumerationMs, kLongestDelayMs);
    return static_cast<int>(std::max<qint64>(proposedMs > 0 ? proposedMs : own, kShortestDelayMs));
  }
  // After the quick retries the age of the series decides: every 3 s up to half a minute, every 10
  // s up to a minute, then every 30 s.
  if (sinceFirstRetryMs <= 30'000) return 3'000;
  if (sinceFirstRetryMs <= 60'000) return 10'000;
  return 30'000;
}

QString UsbChangeText(const TUsbChange& change) {
  // Four fields. Each device field starts with location and type as eight hex digits each, so the
  // description begins at character 16 and needs no separator.
  return QStringList{
      kChangeTag, change.expected,
      Hex8(change.oldLocation) + Hex8(static_cast<quint32>(change.oldType)) + change.oldDescription,
      Hex8(change.newLocation) + Hex8(static_cast<quint32>(change.newType)) + change.newDescription}
      .join(kSeparator);
}

bool IsUsbChangeText(const QString& text) {
  // Looks at the tag alone, so a damaged message still counts as a USB change and ParseUsbChange
  // can refuse it.
  return text.startsWith(kChangeTag + kSeparator);
}

std::optional<TUsbChange> ParseUsbChange(const QString& text) {
  const QStringList parts = text.split(kSeparator);
  // A separator inside a description would make more than four parts, and the message is refused.
  if (parts.size() != 4 || parts[0] != kChangeTag) return std::nullopt;
  TUsbChange change;
  change.expected = parts[1];
  const auto device = [](const QString& part, quint32& location, int& type, QString& description) {
    bool okLocation = false, okType = false;
    location = part.left(8).toUInt(&okLocation, 16);
    type = static_cast<int>(part.mid(8, 8).toUInt(&okType, 16));
    description = part.mid(16);
    // Exactly 16 characters are enough: the description may be empty.
    return part.size() >= 16 && okLocation && okType;
  };
  if (!device(parts[2], change.oldLocation, change.oldType, change.oldDescription) ||
      !device(parts[3], change.newLocation, change.newType, change.newDescription))
    return std::nullopt;
  return change;
}

// A filtering link cares about a change when one of the sender's expected names is among its own;
// without a filter every change matters.
bool UsbChangeConcerns(const TUsbChange& change, const QString& expected, bool filtering) {
  if (!filtering) return true;
  const QStringList names = change.expected.split(QLatin1Char('|'));
  return std::any_of(names.begin(), names.end(),
                     [&](const QString& name) { return UsbNameMatches(name, expected); });
}

}  // namespace phonix
