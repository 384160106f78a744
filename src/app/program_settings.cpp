/*
 * Stores the program settings and the file history in an INI-based QSettings, and provides default
 * folders and a window position that fits the screen. Reading overlays stored values on settings
 * the caller has already filled, so missing keys keep their defaults. It goes key by key and stops
 * at the first value of the wrong form, leaving the earlier ones applied. Writing uses the same
 * keys and encodings, so a change to one side needs the matching change on the other.
 */
#include "app/program_settings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/links/link_status.h"
#include "devices/links/serial_settings.h"

namespace phonix {

// The position in this array is the MeterType number, while the file holds the name. Reordering
// the entries changes what a number means.
const char* const kMeterTypeNames[4] = {"QLM-5 .USB", "QLM-5 .RS232", "QLM-9", "SVAN912E"};

namespace {

const char* const kHistoryKey = "History";

// σR0 per standard: a deviation, so a negative or non-finite value keeps the default.
struct TSigmaR0Key {
  const char* key;
  double TSigmaR0::*value;
};
// Reading and writing both walk this table, so a new entry here is handled in both directions.
const TSigmaR0Key kSigmaR0Keys[] = {{"SigmaR0_3744_1995", &TSigmaR0::iso3744_1995},
                                    {"SigmaR0_3744_2011", &TSigmaR0::iso3744_2011},
                                    {"SigmaR0_3746_2011", &TSigmaR0::iso3746_2011}};

QByteArray DoubleBytes(double value) {
  QByteArray bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);  // raw bytes, as the value was always kept
  return bytes;
}

// One read step: a missing value keeps the default (returns true), a present value that
// does not parse stops the reading (returns false).
class TReader {
 public:
  explicit TReader(QSettings& store) : store_(store) {}

  bool Text(const char* key, QString& out) {
    if (!store_.contains(key)) return true;
    const QVariant v = store_.value(key);
    // QSettings turns an INI value with an unquoted comma into a string list, which fails this
    // test and stops the reading.
    if (v.typeId() != QMetaType::QString) return false;
    out = v.toString();
    return true;
  }
  bool Bytes(const char* key, QByteArray& out) {
    if (!store_.contains(key)) return true;
    const QVariant v = store_.value(key);
    if (v.typeId() != QMetaType::QByteArray) return false;
    out = v.toByteArray();
    return true;
  }
  // `present` tells a missing key from a stored zero; both return true.
  bool Integer(const char* key, qint64& out, bool& present) {
    present = store_.contains(key);
    if (!present) return true;
    bool ok = false;
    out = store_.value(key).toLongLong(&ok);
    return ok;
  }
  bool Switch(const char* key, bool& out) {
    qint64 value = 0;
    bool present = false;
    if (!Integer(key, value, present)) return false;
    if (present) out = value != 0;
    return true;
  }
  bool Real(const char* key, double& out) {
    QByteArray bytes;
    if (!store_.contains(key)) return true;
    // The size is checked before the copy, so `out` keeps its value when the record is short or
    // long.
    if (!Bytes(key, bytes) || bytes.size() != sizeof(double)) return false;
    std::memcpy(&out, bytes.constData(), sizeof out);
    return true;
  }

 private:
  QSettings& store_;
};

bool ValidQlm9Record(const QByteArray& r) {
  if (r.size() != 4) return false;
  // Going through an unsigned byte makes values above 127 fail the upper limits instead of turning
  // negative and passing them.
  const auto b = [&r](int i) { return static_cast<std::uint8_t>(r[i]); };
  const bool baudOk = b(0) == 5 || b(0) == 7 || b(0) == 8 || b(0) == 10;
  return baudOk && b(1) <= 4 && b(2) <= 4 && b(3) <= 2;
}

QString PortForStore(const QString& port) {
  return IsNoPort(port) ? QString() : port;
}

}  // namespace

QByteArray TWinPos::ToBytes() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // Five 32-bit fields make the 20 bytes FromBytes insists on, and it reads them in this same
  // order.
  out << qint32(width) << qint32(height) << qint32(left) << qint32(top)
      << qint32(maximized ? 1 : 0);
  return bytes;
}

std::optional<TWinPos> TWinPos::FromBytes(const QByteArray& bytes) {
  if (bytes.size() != 20) return std::nullopt;
  QDataStream in(bytes);
  in.setByteOrder(QDataStream::LittleEndian);
  qint32 w, h, l, t, m;
  in >> w >> h >> l >> t >> m;
  return TWinPos{w, h, l, t, m != 0};
}

std::optional<TWinPos> FitWinPos(const TWinPos& pos, const QRect& workArea) {
  if (pos.width <= 0 || pos.height <= 0) return std::nullopt;
  TWinPos fitted = pos;
  // The size is limited first so that the upper bound of each clamp below is not less than the
  // lower one. On an area starting at 0 and 1920 wide, a window 800 wide at left 1500 moves to
  // 1120.
  fitted.width = std::min(pos.width, workArea.width());
  fitted.height = std::min(pos.height, workArea.height());
  fitted.left =
      std::clamp(pos.left, workArea.left(), workArea.left() + workArea.width() - fitted.width);
  fitted.top =
      std::clamp(pos.top, workArea.top(), workArea.top() + workArea.height() - fitted.height);
  return fitted;
}

TProgramSettings TProgramSettings::Defaults(const QString& baseFolder) {
  TProgramSettings s;
  s.DataFolder = QDir(baseFolder).filePath(QStringLiteral("Dane pomiarowe"));
  s.CopyFolder = QDir(baseFolder).filePath(QStringLiteral("Kopie zapasowe"));
  return s;
}

QString BaseFolder() {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QCoreApplication::applicationDirPath();
  return QDir(documents).filePath(QStringLiteral("Phonix Station"));
}

void PrepareFolders(const QString& baseFolder, const TProgramSettings& settings) {
  const QDir base(baseFolder);
  base.mkpath(QStringLiteral("."));
  // The closing slash keeps a sibling folder whose name merely begins with the base folder's name
  // from matching.
  const QString basePath = base.absolutePath() + '/';
  for (const QString& folder : {settings.DataFolder, settings.CopyFolder}) {
    const QString path = QDir(folder).absolutePath();
    // Folders the user pointed elsewhere are theirs to make; a missing drive stays missing.
    if (path.startsWith(basePath)) QDir().mkpath(path);
  }
}

std::unique_ptr<QSettings> OpenProgramSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("VELARIS"), QStringLiteral("Phonix Station"));
}

// False means an empty store or a value that does not parse. In the second case `s` already holds
// what was read before it.
bool ReadConfiguration(QSettings& store, TProgramSettings& s) {
  if (store.allKeys().isEmpty()) return false;
  TReader r(store);

  QString meter;
  if (!r.Text("MeterType", meter)) return false;
  // An unknown name matches nothing and leaves the current meter type; it does not stop the
  // reading.
  for (int i = 0; i < 4; ++i)
    if (meter.compare(QLatin1String(kMeterTypeNames[i]), Qt::CaseInsensitive) == 0) s.MeterType = i;

  if (!r.Text("MplxCOM", s.MplxCOM) || !r.Text("Qlm5USBDev", s.Qlm5USBDev) ||
      !r.Text("Qlm5COMPort", s.Qlm5COMPort) || !r.Text("Qlm9COMPort", s.Qlm9COMPort))
    return false;

  QByteArray record;
  if (!r.Bytes("Qlm9PortParam", record)) return false;
  // A record of the right type but with values out of range is skipped, and reading goes on with
  // the current parameters.
  if (ValidQlm9Record(record))
    std::copy_n(record.begin(), s.Qlm9PortParam.size(), s.Qlm9PortParam.begin());

  if (!r.Text("SvanCOMPort", s.SvanCOMPort)) return false;
  qint64 baud = 0;
  bool present = false;
  if (!r.Integer("SvanBaudRate", baud, present)) return false;
  // The range is tested in 64 bits before narrowing, so a huge number cannot wrap round to a
  // listed baud rate.
  if (present && baud > 0 && baud <= INT32_MAX && BaudIndexOf(static_cast<int>(baud)) >= 0)
    s.SvanBaudRate = static_cast<int>(baud);

  QString folder;
  if (!r.Text("DataFolder", folder)) return false;
  if (!folder.isEmpty()) s.DataFolder = folder;
  // Without this, a missing CopyFolder key would leave the data folder in the variable and it
  // would become the copy folder.
  folder.clear();
  if (!r.Text("CopyFolder", folder)) return false;
  if (!folder.isEmpty()) s.CopyFolder = folder;

  if (!r.Switch("AutoSave", s.AutoSave) || !r.Switch("CreateBackup", s.CreateBackup) ||
      !r.Switch("RestoreOpen", s.RestoreOpen) || !r.Real("CalibrateNominal", s.CalibrateNominal) ||
      !r.Real("CalibrateCorrection", s.CalibrateCorrection))
    return false;

  QByteArray pos;
  if (!r.Bytes("WinPos", pos)) return false;
  // An empty record counts as no position, while any other length than FromBytes expects stops the
  // reading.
  if (!pos.isEmpty()) {
    s.WinPos = TWinPos::FromBytes(pos);
    if (!s.WinPos) return false;
  }

  for (const TSigmaR0Key& k : kSigmaR0Keys) {
    // Starts from the current value, so a missing key writes the same value back.
    double value = s.SigmaR0.*k.value;
    if (!r.Real(k.key, value)) return false;
    if (std::isfinite(value) && value >= 0) s.SigmaR0.*k.value = value;
  }
  return true;
}

void WriteConfiguration(QSettings& store, const TProgramSettings& s) {
  // The program folder is filled in only when it is empty or still the installer's placeholder;
  // any other stored value is kept.
  const QString programFolder = store.value("Default").toString();
  if (programFolder.isEmpty() || programFolder == QLatin1String("[INSTALLDIR]"))
    store.setValue("Default", QCoreApplication::applicationDirPath() + '/');
  // The clamp keeps the index inside the name table: 7 would be stored as the last name.
  store.setValue("MeterType", QLatin1String(kMeterTypeNames[std::clamp(s.MeterType, 0, 3)]));
  store.setValue("MplxCOM", PortForStore(s.MplxCOM));
  store.setValue("Qlm5USBDev", PortForStore(s.Qlm5USBDev));  // same no-device names
  store.setValue("Qlm5COMPort", PortForStore(s.Qlm5COMPort));
  store.setValue("Qlm9COMPort", PortForStore(s.Qlm9COMPort));
  store.setValue("Qlm9PortParam",
                 QByteArray(reinterpret_cast<const char*>(s.Qlm9PortParam.data()), 4));
  store.setValue("SvanCOMPort", PortForStore(s.SvanCOMPort));
  store.setValue("SvanBaudRate", s.SvanBaudRate);
  store.setValue("DataFolder", s.DataFolder);
  store.setValue("CopyFolder", s.CopyFolder);
  store.setValue("AutoSave", s.AutoSave ? 1 : 0);
  store.setValue("CreateBackup", s.CreateBackup ? 1 : 0);
  store.setValue("RestoreOpen", s.RestoreOpen ? 1 : 0);
  store.setValue("CalibrateNominal", DoubleBytes(s.CalibrateNominal));
  store.setValue("CalibrateCorrection", DoubleBytes(s.CalibrateCorrection));
  // Without a position the key is left alone, so one stored earlier survives.
  if (s.WinPos) store.setValue("WinPos", s.WinPos->ToBytes());
  for (const TSigmaR0Key& k : kSigmaR0Keys) store.setValue(k.key, DoubleBytes(s.SigmaR0.*k.value));
  store.sync();
}

TSigmaR0 StoredSigmaR0() {
  TProgramSettings settings;
  // The result is ignored because the defaults in `settings` serve when nothing is stored. These
  // deviations are read last, so they also stay at their defaults when an earlier value stops the
  // reading.
  ReadConfiguration(*OpenProgramSettings(), settings);
  return settings.SigmaR0;
}

QStringList ReadHistory(QSettings& store) {
  // Skipping empty parts makes a missing or empty entry an empty list instead of a list with one
  // empty name.
  return store.value(kHistoryKey).toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void WriteHistory(QSettings& store, const QStringList& files) {
  store.setValue(kHistoryKey, files.join(QStringLiteral("\r\n")));
}

}  // namespace phonix
