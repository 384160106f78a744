#pragma once
// Settings of a benchmark's main window: its files in a folder of its own, no
// backup copies, nothing opened again from an earlier start.

#include <QTemporaryDir>

#include "app/program_settings.h"

namespace phonix::bench {

inline TProgramSettings WindowSettings(const QTemporaryDir& folder) {
  TProgramSettings settings = TProgramSettings::Defaults(folder.path());
  settings.DataFolder = folder.path();
  settings.CopyFolder = folder.filePath("Kopie zapasowe");
  settings.CreateBackup = false;
  settings.RestoreOpen = false;
  return settings;
}

}  // namespace phonix::bench
