#pragma once
// Backup copies made before a data file, the pattern file, the correction
// library or the defaults file is changed.

#include <string>

namespace phonix {

// The part of the program settings that decides about backups.
struct TBackupPolicy {
  bool enabled = false;      // "Sporządzaj kopie zapasowe"
  std::string backupFolder;  // "Kopie zapasowe"
  std::string dataFolder;    // "Dane pomiarowe"
};

// Where the backup of `path` goes: the backup folder with the file's name; the
// extension becomes ".~" + the file's own (".~apm") when the backup folder is
// the data folder or the file lies in the backup folder itself.
std::string BackupPathOf(const std::string& path, const TBackupPolicy& policy);

// Copies `path` over its previous backup when backups are enabled and the file
// exists. A failed copy is silent: the change that asked for it goes on.
void MakeBackup(const std::string& path, const TBackupPolicy& policy);

}  // namespace phonix
