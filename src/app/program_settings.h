#pragma once
// Program settings kept per user (QSettings, INI): read once at start-up, written once
// at exit, never in between.

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/uncertainty.h"

namespace phonix {

// Main window placement as kept in "WinPos": five 32-bit integers.
struct TWinPos {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  bool maximized = false;

  QByteArray ToBytes() const;
  static std::optional<TWinPos> FromBytes(const QByteArray& bytes);
  bool operator==(const TWinPos&) const = default;
};

// Fits a stored placement into the work area: the size is limited to the area and the
// window moved inside it. Empty when the record is not usable (width or height not positive).
std::optional<TWinPos> FitWinPos(const TWinPos& pos, const QRect& workArea);

extern const char* const kMeterTypeNames[4];  // "QLM-5 .USB", "QLM-5 .RS232", "QLM-9", "SVAN912E"

struct TProgramSettings {
  // Instrument choices, handed to the device panel.
  int MeterType = 0;
  QString MplxCOM;
  QString Qlm5USBDev;
  QString Qlm5COMPort;
  QString Qlm9COMPort;
  std::array<std::uint8_t, 4> Qlm9PortParam{8, 0, 4, 0};  // 38400 bit/s, none, 8, 1
  QString SvanCOMPort;
  int SvanBaudRate = 9600;

  QString DataFolder;
  QString CopyFolder;
  bool AutoSave = true;
  bool CreateBackup = true;
  bool RestoreOpen = true;
  double CalibrateNominal = 94.0;
  double CalibrateCorrection = 0.0;
  std::optional<TWinPos> WinPos;
  // The reproducibility of the method per standard, for the expanded uncertainty.
  TSigmaR0 SigmaR0;

  // Defaults whose folders lie in the given base folder.
  static TProgramSettings Defaults(const QString& baseFolder);
};

// "Phonix Station" in the user's documents folder, or in the program's folder when the
// system reports no documents folder.
QString BaseFolder();

// Makes the base folder, and the data and backup folders when they lie inside it.
void PrepareFolders(const QString& baseFolder, const TProgramSettings& settings);

// The settings store of the program (organisation "VELARIS", application "Phonix Station").
std::unique_ptr<QSettings> OpenProgramSettings();

// Reads every value except "History". A missing value keeps its default; a value of the
// wrong type or out of range stops reading and gives false, keeping what was read before.
// False as well when nothing has been stored yet.
bool ReadConfiguration(QSettings& store, TProgramSettings& settings);

// Writes every value; failures are ignored (the program is ending).
void WriteConfiguration(QSettings& store, const TProgramSettings& settings);

// σR0 as stored, the defaults where nothing usable is; for the command line tool.
TSigmaR0 StoredSigmaR0();

QStringList ReadHistory(QSettings& store);
void WriteHistory(QSettings& store, const QStringList& files);

}  // namespace phonix
